! External CHARACTER functions declared through an INTERFACE block whose
! result length is an expression of the dummies.
program p
  implicit none
  interface
    function up(s)
      character(len=*), intent(in) :: s
      character(len=len(s)) :: up
    end function up
    function tag(s, k) result(r)
      character(len=*), intent(in) :: s
      integer, intent(in) :: k
      character(len=len(s)+k) :: r
    end function tag
    function trimmed(s) result(r)
      character(len=*), intent(in) :: s
      character(len=len_trim(s)) :: r
    end function trimmed
    function dashes(n) result(r)
      integer, intent(in) :: n
      character(len=n) :: r
    end function dashes
  end interface
  character(len=16) :: t
  character(len=5) :: w
  integer :: m
  w = 'ab   '
  m = 2
  t = up('hello') // '|'
  print '(a)', t
  print '(a,i0)', tag('xy', 3), len(tag(w, m + 1))
  print '(a)', '[' // trimmed(w) // ']' // dashes(m * 2) // '['  // dashes(0) // ']'
  print '(i0,1x,i0)', len(trimmed(w)), len(trimmed('     '))
  call show(up(trimmed(w)))
  call show(tag(up(w), m))
contains
  subroutine show(c)
    character(len=*), intent(in) :: c
    print '(a,i0,a)', '<', len(c), ':' // c // '>'
  end subroutine show
end program p
function up(s)
  character(len=*), intent(in) :: s
  character(len=len(s)) :: up
  integer :: i
  up = s
  do i = 1, len(s)
    if (s(i:i) >= 'a' .and. s(i:i) <= 'z') up(i:i) = achar(iachar(s(i:i)) - 32)
  end do
end function up
function tag(s, k) result(r)
  character(len=*), intent(in) :: s
  integer, intent(in) :: k
  character(len=len(s)+k) :: r
  r = s // repeat('#', k)
end function tag
function trimmed(s) result(r)
  character(len=*), intent(in) :: s
  character(len=len_trim(s)) :: r
  r = s
end function trimmed
function dashes(n) result(r)
  integer, intent(in) :: n
  character(len=n) :: r
  r = repeat('-', n)
end function dashes
