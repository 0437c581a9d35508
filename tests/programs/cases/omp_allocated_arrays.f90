! Allocated arrays with parallel regions in the same unit: ALLOCATABLE and
! POINTER arrays allocated before, inside (by one thread) and after
! regions, shared by PARALLEL DO loops, in a main program and in a
! subroutine, with a callee allocating its own array from every thread.
module omp_allocated_work
contains
  ! The sum of 1..k through an array of the callee's own.
  integer function triangle(k)
    integer, intent(in) :: k
    integer, allocatable :: w(:)
    integer :: j
    allocate(w(k))
    do j = 1, k
      w(j) = j
    end do
    triangle = sum(w)
    deallocate(w)
  end function triangle
end module omp_allocated_work

subroutine scaled(n, f, total)
  integer, intent(in) :: n
  real, intent(in) :: f
  real, intent(out) :: total
  real, allocatable :: v(:)
  integer :: i
  allocate(v(n))
!$omp parallel do shared(v)
  do i = 1, n
    v(i) = f * real(i)
  end do
!$omp end parallel do
  total = sum(v)
  deallocate(v)
end subroutine scaled

program omp_allocated_arrays
  use omp_allocated_work
  implicit none
  integer, parameter :: n = 100
  real, allocatable :: a(:), b(:), c(:)
  integer, pointer :: p(:)
  integer, allocatable :: t(:)
  real :: total
  integer :: i, s
  allocate(a(n), b(n))
  allocate(p(n))
!$omp parallel do shared(a, b, p)
  do i = 1, n
    a(i) = real(i)
    b(i) = 2.0 * real(i)
    p(i) = i * i
  end do
!$omp end parallel do
  total = 0.0
!$omp parallel do reduction(+:total)
  do i = 1, n
    total = total + a(i) + b(i)
  end do
!$omp end parallel do
  print '(F10.1, I10)', total, sum(p)
  ! One thread allocates, the team fills it, one thread releases it.
!$omp parallel shared(c)
!$omp single
  allocate(c(n))
!$omp end single
!$omp do
  do i = 1, n
    c(i) = a(i) - 1.0
  end do
!$omp end do
!$omp single
  total = sum(c)
  deallocate(c)
!$omp end single
!$omp end parallel
  print '(F10.1, L3)', total, allocated(c)
  ! Every thread's calls allocate and release arrays of their own.
  allocate(t(n))
  s = 0
!$omp parallel do shared(t) reduction(+:s)
  do i = 1, n
    t(i) = triangle(i)
    s = s + t(i)
  end do
!$omp end parallel do
  print '(2I10)', s, t(n)
  call scaled(n, 0.5, total)
  print '(F10.1)', total
  deallocate(a, b, t)
  deallocate(p)
  print '(2L3)', allocated(a), allocated(t)
end program omp_allocated_arrays
