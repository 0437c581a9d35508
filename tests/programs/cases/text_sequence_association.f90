program sequence_assoc
  implicit none
  character(len=3) :: b(4)
  character(len=12) :: flat(1)
  character(len=20) :: res
  character(len=8), external :: pick
  integer :: i
  b = (/ 'abc', 'def', 'ghi', 'jkl' /)
  call take2(b)
  call take_elem(b(2))
  call take_short('abcdef')
  call assumed_size(b, 4)
  flat(1) = 'ABCDEFGHIJKL'
  call take2(flat(1))
  res = apply(pick, 'xyz')
  write(*,'(A)') res
  write(*,'(A)') pick('q') // '|'
  call depth('', 0)
  write(*,'(A)') first_word('  hello big world ')
  write(*,'(A)') last_word('  hello big world ')
  i = 0
  write(*,'(A,I0)') trim(name_of(i)), i
contains
  subroutine take2(a)
    character(len=2) :: a(6)
    write(*,'(6(A,1X))') a
  end subroutine
  subroutine take_elem(a)
    character(len=1) :: a(9)
    write(*,'(9A)') a
  end subroutine
  subroutine take_short(s)
    character(len=3) :: s
    write(*,'(A,I2)') s, len(s)
  end subroutine
  subroutine assumed_size(a, n)
    character(len=*) :: a(*)
    integer :: n, k
    write(*,'(I2,1X,4A)') len(a), (a(k)(2:3), k = 1, n)
  end subroutine
  function apply(f, arg) result(r)
    character(len=8), external :: f
    character(len=*), intent(in) :: arg
    character(len=20) :: r
    r = f(arg) // f(arg(2:))
  end function
  recursive subroutine depth(prefix, level)
    character(len=*), intent(in) :: prefix
    integer, intent(in) :: level
    character(len=len(prefix)+2) :: mine
    mine = prefix // achar(iachar('a') + level) // '.'
    if (level < 3) then
      call depth(mine, level + 1)
    else
      write(*,'(A,I3)') mine, len(mine)
    end if
  end subroutine
  function first_word(s) result(w)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: w
    integer :: a, e
    a = verify(s, ' ')
    e = index(s(a:), ' ') + a - 2
    w = s(a:e)
  end function
  function last_word(s) result(w)
    character(len=*), intent(in) :: s
    character(len=len_trim(s)) :: w
    integer :: e, a
    e = len_trim(s)
    a = scan(s(1:e), ' ', back=.true.) + 1
    w = s(a:e)
  end function
  function name_of(k) result(nm)
    integer, intent(inout) :: k
    character(len=10) :: nm
    k = k + 5
    write(nm, '("item",I3.3)') k
  end function
end program sequence_assoc

function pick(s)
  character(len=8) :: pick
  character(len=*), intent(in) :: s
  pick = '<' // s // '>'
end function
