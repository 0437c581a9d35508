! A user's string toolkit: tokenising, replacing, Caesar shifts, sorting and
! classifying words; assumed-length dummies and results, elemental and
! recursive CHARACTER functions, CHARACTER pointers to substrings, SELECT
! CASE on open ranges, INDEX/SCAN/VERIFY/ADJUSTL/ADJUSTR/REPEAT on arrays.
module tok
  implicit none
contains
  function nth_word(s, n) result(w)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=len(s)) :: w
    integer :: i, k, st
    k = 0
    i = 1
    w = ' '
    do while (i <= len(s))
      if (s(i:i) /= ' ') then
        st = i
        do while (i <= len(s))
          if (s(i:i) == ' ') exit
          i = i + 1
        end do
        k = k + 1
        if (k == n) then
          w = s(st:i-1)
          return
        end if
      end if
      i = i + 1
    end do
  end function nth_word
  function itoa(i) result(s)
    integer, intent(in) :: i
    character(len=12) :: s
    write(s, '(I0)') i
  end function itoa
  subroutine replace_all(s, a, b)
    character(len=*), intent(inout) :: s
    character(len=*), intent(in) :: a, b
    integer :: k, st
    st = 1
    do
      k = index(s(st:), a)
      if (k == 0) exit
      k = k + st - 1
      s = s(1:k-1) // b // s(k+len(a):)
      st = k + len(b)
      if (st > len_trim(s)) exit
    end do
  end subroutine replace_all
  logical function is_palin(s)
    character(len=*), intent(in) :: s
    integer :: i, n
    n = len_trim(s)
    is_palin = .true.
    do i = 1, n/2
      if (s(i:i) /= s(n-i+1:n-i+1)) then
        is_palin = .false.
        return
      end if
    end do
  end function is_palin
  function caesar(s, k) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: k
    character(len=len(s)) :: r
    integer :: i, c
    do i = 1, len(s)
      c = iachar(s(i:i))
      if (c >= 97 .and. c <= 122) then
        r(i:i) = achar(modulo(c - 97 + k, 26) + 97)
      else
        r(i:i) = s(i:i)
      end if
    end do
  end function caesar
end module tok

module hc
  implicit none
contains
  recursive function rrev(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    if (len(s) <= 1) then
      r = s
    else
      r = rrev(s(2:)) // s(1:1)
    end if
  end function rrev
  function words3(s) result(w)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: w(3)
    integer :: i, k
    w = ' '
    k = 1
    i = 1
    do i = 1, len(s)
      if (s(i:i) == ',') then
        k = k + 1
        if (k > 3) exit
      else
        w(k) = trim(w(k)) // s(i:i)
      end if
    end do
  end function words3
  elemental function first_up(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    r = s
    if (len(s) > 0) then
      if (s(1:1) >= 'a' .and. s(1:1) <= 'z') r(1:1) = achar(iachar(s(1:1)) - 32)
    end if
  end function first_up
  character(len=8) function grade(c)
    character(len=*), intent(in) :: c
    select case (c)
    case (:'Bz')
      grade = 'low'
    case ('C':'Dz')
      grade = 'mid'
    case ('X':)
      grade = 'high'
    case default
      grade = 'none'
    end select
  end function grade
  subroutine auto(n, s)
    integer, intent(in) :: n
    character(len=*), intent(out) :: s
    character(len=n) :: tmp
    integer :: i
    do i = 1, n
      tmp(i:i) = achar(iachar('0') + mod(i, 10))
    end do
    s = tmp
  end subroutine auto
  subroutine set_ptr(p, t)
    character(len=*), pointer :: p
    character(len=*), target :: t
    p => t(2:len(t)-1)
  end subroutine set_ptr
end module hc

program e2e_string_toolkit_sorting
  implicit none
  call words_part
  call arrays_part
contains
  subroutine words_part
    use tok
    character(len=40) :: line
    character(len=5) :: names(6), tmp
    character(len=3), dimension(2,2) :: grid
    character(len=1) :: ch(5)
    integer :: i, j
    line = 'the quick  brown fox jumps'
    do i = 1, 6
      write(*,'(I2,1X,A,A)') i, '[', trim(nth_word(line, i)) // ']'
    end do
    write(*,'(A)') trim(itoa(-4021)) // '/' // trim(itoa(0))
    call replace_all(line, 'o', '00')
    write(*,'(A)') trim(line)
    call replace_all(line, ' ', '')
    write(*,'(A)') trim(line)
    write(*,'(3L2)') is_palin('racecar'), is_palin('abca'), is_palin('x')
    write(*,'(A)') caesar('hello, world', 3)
    write(*,'(A)') caesar(caesar('abcxyz', 5), -5)
    names = (/ 'delta', 'alpha', 'echo ', 'bravo', 'alfa ', 'charl' /)
    do i = 1, 5
      do j = i+1, 6
        if (lgt(names(i), names(j))) then
          tmp = names(i); names(i) = names(j); names(j) = tmp
        end if
      end do
    end do
    write(*,'(6(A,:,","))') names
    write(*,'(6A2)') names(:)(1:2)
    write(*,'(A)') names(3)(2:3) // names(4)(4:)
    grid = reshape((/ 'ab ', 'cd ', 'ef ', 'gh ' /), (/2,2/))
    write(*,'(4A)') grid
    write(*,'(2A)') grid(2,:)
    ch = (/ 'v', 'w', 'x', 'y', 'z' /)
    write(*,'(5A1)') ch(5:1:-1)
    write(*,'(I3)') count(names > 'b')
    write(*,'(I3,I3)') maxloc(iachar(names(:)(1:1))), minloc(len_trim(names))
    write(*,'(A)') repeat('-', 10) // '>' // adjustr(names(1)) // '<'
    write(*,'(A,I3)') 'len', len(names(1)(2:))
    write(*,'(5A1)') achar(iachar('a') + (/ (i, i=0,4) /))
  end subroutine words_part
  subroutine arrays_part
    use hc
    character(len=10) :: s, names(4)
    character(len=12) :: w(3)
    character(len=20) :: big
    character(len=6), target :: tg
    character(len=4), pointer :: cp
    integer :: i
    write(*,'(A)') rrev('stressed')
    w = words3('ab,cde,f,gh ')
    write(*,'(3(A,"|"))') w
    names = (/ 'alpha     ', 'beta      ', 'x-ray     ', '          ' /)
    names = first_up(names)
    write(*,'(4(A,"|"))') names
    write(*,'(A)') first_up('zeta')
    write(*,'(5(A,1X))') grade('A'), grade('Bz'), grade('Ca'), grade('Xy'), grade('Q')
    write(*,'(A)') grade('Bza')
    call auto(13, big)
    write(*,'(A,"|")') big
    call auto(3, s)
    write(*,'(A,"|")') s
    write(*,'(4I3)') index(names, 'a'), index(names, 'a', back=.true.)
    write(*,'(4I3)') len_trim(names), scan(names, 'Ee')
    write(*,'(4L2)') names < 'B', lge(names, 'Beta')
    where (names == ' ') names = 'empty'
    write(*,'(4(A,"|"))') names
    write(*,'(4(A,"|"))') adjustr(names)
    write(*,'(A)') merge('yes', 'no ', len_trim(names(1)) > 3)
    tg = 'abcdef'
    call set_ptr(cp, tg)
    write(*,'(A,I3)') cp, len(cp)
    cp(1:1) = 'Z'
    write(*,'(A)') tg
    s = 'hello'
    s(2:4) = s(1:3)
    write(*,'(A)') s
    s = 'abcdefghij'
    s(3:) = s
    write(*,'(A)') s
    write(*,'(I3)') len(names(2:3))
    write(*,'(2A)') (names(i)(1:2), i = 1, 2)
    write(*,'(A)') trim(names(1)) // repeat('.', 3) // trim(adjustl(names(4)))
  end subroutine arrays_part
end program e2e_string_toolkit_sorting
