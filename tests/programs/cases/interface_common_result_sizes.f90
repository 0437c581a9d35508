! References through interface bodies whose CHARACTER result length and
! array result bounds are members of a COMMON block the caller does not
! declare: the caller reads the members where the block lies.
function label(k)
  implicit none
  real(8) :: d(3)
  integer :: n, m
  common /sizes/ d, n, m
  integer, intent(in) :: k
  character(len=n) :: label
  label = repeat('ab', k)
end function

function ramp(x)
  implicit none
  real(8) :: d(3)
  integer :: n, m
  common /sizes/ d, n, m
  real, intent(in) :: x
  real :: ramp(m:n)
  integer :: i
  do i = m, n
    ramp(i) = x * i
  end do
end function

subroutine set_sizes(a, b)
  implicit none
  real(8) :: d(3)
  integer :: n, m
  common /sizes/ d, n, m
  integer, intent(in) :: a, b
  d = 0
  n = a
  m = b
end subroutine

subroutine report()
  implicit none
  interface
    function label(k)
      real(8) :: d(3)
      integer :: n, m
      common /sizes/ d, n, m
      integer, intent(in) :: k
      character(len=n) :: label
    end function
    function ramp(x)
      real(8) :: d(3)
      integer :: n, m
      common /sizes/ d, n, m
      real, intent(in) :: x
      real :: ramp(m:n)
    end function
  end interface
  character(len=12) :: s
  s = label(2)
  print '(a, i3, 3a)', 'len', len(label(1)), ' [', s, ']'
  print '(a, i3, f8.2)', 'size', size(ramp(1.5)), sum(ramp(1.5))
  print '(6f6.1)', ramp(2.0)
end subroutine

program main
  implicit none
  call set_sizes(5, 2)
  call report()
  call set_sizes(9, 4)
  call report()
end program
