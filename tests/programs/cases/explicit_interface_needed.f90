! References without an explicit interface of external procedures of the
! same file whose dummies or result need one are warned of (2549), whether
! the definition comes before or after the reference; references through an
! interface body, and of procedures that need no interface, are not.
subroutine shaped(v)
  real, intent(in) :: v(:)
  print *, size(v)
end subroutine
subroutine plain(v, n)
  integer, intent(in) :: n
  real, intent(in) :: v(n)
  print *, v(n)
end subroutine
function vector(n)
  integer, intent(in) :: n
  real :: vector(n)
  vector = 1.0
end function
program p
  interface
    subroutine shaped(v)
      real, intent(in) :: v(:)
    end subroutine
  end interface
  real :: x(3) = (/ 1., 2., 3. /)
  real :: y
  integer :: k
  k = 1
  call shaped(x)
  call plain(x, 3)
  call other(k)
  print *, 'ok'
end program
subroutine other(k)
  integer, intent(in) :: k
  real :: x(3), y
  real, pointer :: q
  real :: vector
  character(len=4) :: reversed, padded, t
  x = 0.0
  if (k > 100) then
    call shaped(x)
    call choose(1)
    call aim(q)
    y = vector(3)
    call plain(x, 3)
    t = reversed('abc')
    t = padded('abc')
  end if
end subroutine
subroutine choose(a, b)
  integer, intent(in) :: a
  integer, intent(in), optional :: b
  print *, a, present(b)
end subroutine
subroutine aim(q)
  real, pointer :: q
  nullify(q)
end subroutine
function reversed(s)
  character(len=*), intent(in) :: s
  character(len=len(s)) :: reversed
  reversed = s(2:) // s(1:1)
end function
function padded(s)
  character(len=*), intent(in) :: s
  character(len=*) :: padded
  padded = s
end function
