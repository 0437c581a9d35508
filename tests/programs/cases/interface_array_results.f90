! External functions whose interface bodies give array results of bounds
! that are constants or expressions of the dummies.
program interface_array_results
  implicit none
  interface
    function steps(n)
      integer, intent(in) :: n
      real :: steps(n)
    end function
    function grid(n, m)
      integer, intent(in) :: n, m
      integer :: grid(n, m + 1)
    end function
    function pair(x)
      real, intent(in) :: x
      real :: pair(2)
    end function
    function shifted(lo, hi)
      integer, intent(in) :: lo, hi
      integer :: shifted(lo:hi)
    end function
    function doubled(v)
      real, intent(in) :: v(:)
      real :: doubled(size(v))
    end function
  end interface
  real :: a(4)
  integer :: g(2, 3), k
  a = steps(4)
  write (*, '(4f6.2)') a
  write (*, '(3f6.2)') steps(3)
  g = grid(2, 2)
  write (*, '(6i4)') g
  write (*, '(2f6.2)') pair(1.5) + 1.0
  write (*, '(5i4)') shifted(3, 7)
  write (*, '(i4)') size(shifted(-2, 2))
  write (*, '(4f6.2)') doubled(a)
  k = 0
  call show(steps(5))
  call show(doubled(steps(2)))
  write (*, '(f8.2)') sum(steps(10)) + k
contains
  subroutine show(x)
    real, intent(in) :: x(:)
    write (*, '(i3, 5f6.2)') size(x), x
  end subroutine
end program

function steps(n)
  integer, intent(in) :: n
  real :: steps(n)
  integer :: i
  do i = 1, n
    steps(i) = 0.25 * i
  end do
end function

function grid(n, m)
  integer, intent(in) :: n, m
  integer :: grid(n, m + 1)
  integer :: i, j
  do j = 1, m + 1
    do i = 1, n
      grid(i, j) = 10 * i + j
    end do
  end do
end function

function pair(x)
  real, intent(in) :: x
  real :: pair(2)
  pair(1) = x
  pair(2) = -x
end function

function shifted(lo, hi)
  integer, intent(in) :: lo, hi
  integer :: shifted(lo:hi)
  integer :: i
  do i = lo, hi
    shifted(i) = i * i
  end do
end function

function doubled(v)
  real, intent(in) :: v(:)
  real :: doubled(size(v))
  doubled = 2.0 * v
end function
