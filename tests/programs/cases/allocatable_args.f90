! Allocatable arrays as actual arguments: to an explicit-shape dummy that
! doubles the elements in place, to SUM and MAXVAL, to ALLOCATABLE dummies
! that reallocate it with 6 elements and release it, and a local
! allocatable array of a subroutine called twice, released at each return.
program allocatable_args
  implicit none
  integer, allocatable :: a(:)
  integer :: i
  allocate (a(4))
  do i = 1, 4
    a(i) = i
  end do
  call double(a, 4)
  print *, a(1), a(2), a(3), a(4)
  print *, sum(a), maxval(a)
  call local_array(3)
  call local_array(5)
  call regrow(a)
  print *, a(1), a(6), allocated(a)
  call drop(a)
  print *, allocated(a)
contains
  subroutine double(x, n)
    integer, intent(in) :: n
    integer :: x(n)
    integer :: k
    do k = 1, n
      x(k) = 2*x(k)
    end do
  end subroutine double
  subroutine local_array(n)
    integer, intent(in) :: n
    real, allocatable :: w(:)
    integer :: k
    allocate (w(n))
    do k = 1, n
      w(k) = k
    end do
    print *, n, w(n), allocated(w)
  end subroutine local_array
  subroutine regrow(x)
    integer, allocatable :: x(:)
    integer :: k, first
    first = x(1)
    deallocate (x)
    allocate (x(6))
    do k = 1, 6
      x(k) = first + k
    end do
  end subroutine regrow
  subroutine drop(x)
    integer, allocatable :: x(:)
    if (allocated(x)) deallocate (x)
  end subroutine drop
end program allocatable_args
