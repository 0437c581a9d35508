! LASTPRIVATE and COPYPRIVATE of derived types with allocatable components
! (nested in an array component too): the last iteration's copy goes back
! deep, the original's old storage released, and the SINGLE's copy goes to
! each thread's copy, which then holds storage of its own (a change by one
! thread after the broadcast is its own).
module omp_owning_last_copies_types
  type bag
    integer :: n
    real, allocatable :: v(:)
  end type
  type box
    type(bag) :: b(2)
    character(len=3) :: tag
  end type
end module
program omp_owning_last_copies
  use omp_owning_last_copies_types
  use omp_lib
  type(bag) :: s, f
  type(box) :: x
  integer :: i
  logical :: ok
  allocate(s%v(7))
  s%v = -1.0
  s%n = -1
  allocate(f%v(2))
  f%v = 3.0
  x%tag = 'abc'
!$omp parallel do lastprivate(s) firstprivate(f) lastprivate(f, x)
  do i = 1, 8
    if (allocated(s%v)) deallocate(s%v)
    allocate(s%v(i))
    s%v = real(i)
    s%n = i
    f%v(1) = f%v(2) + real(i)
    if (.not. allocated(x%b(2)%v)) allocate(x%b(2)%v(3))
    x%b(2)%v = real(i * 10)
    x%tag = 'xyz'
  end do
!$omp end parallel do
  print '(I3, I3, 8F5.1)', s%n, size(s%v), s%v
  print '(2F6.1, L2, L2, A4, 3F6.1)', f%v, allocated(x%b(1)%v), allocated(x%b(2)%v), x%tag, x%b(2)%v
  ok = .true.
!$omp parallel private(s) reduction(.and.:ok)
!$omp single
  if (allocated(s%v)) deallocate(s%v)
  allocate(s%v(3))
  s%v = (/ 1.0, 2.0, 3.0 /)
  s%n = 3
!$omp end single copyprivate(s)
  ok = ok .and. allocated(s%v) .and. s%n == 3
  if (ok) ok = all(s%v == (/ 1.0, 2.0, 3.0 /))
  s%v(1) = real(omp_get_thread_num())
!$omp barrier
  ok = ok .and. s%v(1) == real(omp_get_thread_num())
!$omp end parallel
  print '(L2, I3, 8F5.1)', ok, s%n, s%v
end program
