! Allocatable arrays as actual arguments: to an explicit-shape dummy that
! doubles the elements in place, and a local allocatable array of a
! subroutine called twice, released at each return.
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
  call local_array(3)
  call local_array(5)
  deallocate (a)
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
end program allocatable_args
