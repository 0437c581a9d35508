module stats
  implicit none
  private
  public :: mean, variance, point, dist
  type point
    real(8) :: x, y
  end type
contains
  real(8) function mean(v)
    real(8), intent(in) :: v(:)
    mean = sum(v) / size(v)
  end function
  real(8) function variance(v)
    real(8), intent(in) :: v(:)
    real(8) :: m
    integer :: i
    m = mean(v)
    variance = 0d0
    do i = 1, size(v)
      variance = variance + (v(i)-m)**2
    end do
    variance = variance / (size(v) - 1)
  end function
  real(8) function dist(a, b)
    type(point), intent(in) :: a, b
    dist = sqrt((a%x-b%x)**2 + (a%y-b%y)**2)
  end function
end module

program main
  use stats
  implicit none
  real(8), allocatable :: d(:)
  type(point) :: p(3)
  integer :: i, n
  character(len=20) :: name
  n = 10
  allocate(d(n))
  do i = 1, n
    d(i) = dble(i)**2
  end do
  write(*,'(a,f10.4)') 'mean', mean(d)
  write(*,'(a,f10.4)') 'var ', variance(d)
  p(1) = point(0d0, 0d0); p(2) = point(3d0, 4d0); p(3) = point(6d0, 8d0)
  write(*,'(3f8.3)') (dist(p(1), p(i)), i=1,3)
  name = 'hello'
  name = trim(name) // ' world'
  write(*,'(a,i3)') trim(name), len_trim(name)
  call sub(d(2:n:2))
  deallocate(d)
contains
  subroutine sub(x)
    real(8) :: x(:)
    write(*,'(5f8.1)') x
    write(*,'(f8.1,i3)') maxval(x), minloc(x)
  end subroutine
end program
