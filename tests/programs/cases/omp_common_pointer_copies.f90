! A COMMON block with POINTER members (a scalar and an array) named in
! FIRSTPRIVATE, LASTPRIVATE and PRIVATE: each thread's pointer starts
! associated as the original is (FIRSTPRIVATE), its association changes
! are its own, and LASTPRIVATE gives the original the association of the
! last iteration's (or the last section's) copy; the block's other member
! is copied as a value; on a PARALLEL, a PARALLEL DO, a DO and SECTIONS in
! a region, and an orphaned DO and SINGLE.
module omp_common_pointer_data
  integer, target, save :: t(10)
  integer, target, save :: u
end module
subroutine work(ok)
  use omp_common_pointer_data
  logical, intent(out) :: ok
  integer, pointer :: p, q(:)
  integer :: m
  common /cp/ p, m, q
  integer :: i
  ok = .true.
!$omp parallel firstprivate(/cp/) reduction(.and.:ok)
  ok = ok .and. associated(p, u) .and. associated(q, t(2:6:2)) .and. m == 7
  ok = ok .and. p == 5 .and. sum(q) == 12
  p => t(9)
  q => t(1:2)
  m = -1
  ok = ok .and. p == 9 .and. size(q) == 2
!$omp end parallel
  ok = ok .and. associated(p, u) .and. size(q) == 3 .and. m == 7
!$omp parallel do firstprivate(/cp/) reduction(.and.:ok)
  do i = 1, 8
    ok = ok .and. (associated(p, u) .or. associated(p, t(max(i - 1, 1))))
    ok = ok .and. (m == 7 .or. m == i - 1)
    p => t(i)
    q => t(i:10)
    m = i
  end do
!$omp end parallel do
  ok = ok .and. associated(p, u) .and. associated(q, t(2:6:2)) .and. m == 7
!$omp parallel reduction(.and.:ok)
!$omp do lastprivate(/cp/)
  do i = 1, 8
    p => t(i)
    q => t(i:10)
    m = i
  end do
!$omp end do
!$omp end parallel
  ok = ok .and. associated(p, t(8)) .and. size(q) == 3 .and. q(1) == 8 .and. m == 8
!$omp parallel reduction(.and.:ok)
!$omp sections lastprivate(/cp/)
!$omp section
  p => u
  nullify(q)
  m = 1
!$omp section
  p => t(10)
  q => t(5:6)
  m = 2
!$omp end sections
!$omp end parallel
  ok = ok .and. associated(p, t(10)) .and. associated(q, t(5:6)) .and. m == 2
end subroutine
subroutine orphan(ok)
  use omp_common_pointer_data
  logical, intent(inout) :: ok
  integer, pointer :: p, q(:)
  integer :: m
  common /cp/ p, m, q
  integer :: i
!$omp do lastprivate(/cp/)
  do i = 1, 6
    p => t(i + 1)
    q => t(i:i + 2)
    m = 10 * i
    ok = ok .and. p == i + 1 .and. sum(q) == 3 * i + 3
  end do
!$omp end do
!$omp single firstprivate(/cp/)
  ok = ok .and. associated(p, t(7)) .and. associated(q, t(6:8)) .and. m == 60
  p => u
  nullify(q)
!$omp end single
  ok = ok .and. associated(p, t(7)) .and. associated(q, t(6:8)) .and. m == 60
!$omp do private(/cp/)
  do i = 1, 4
    p => t(i)
    q => t(i:i)
    m = i
    ok = ok .and. p == i .and. sum(q) == i .and. m == i
  end do
!$omp end do
  ok = ok .and. associated(p, t(7)) .and. associated(q, t(6:8)) .and. m == 60
end subroutine
program omp_common_pointer_copies
  use omp_common_pointer_data
  integer, pointer :: p, q(:)
  integer :: m
  common /cp/ p, m, q
  logical :: ok
  t = (/ (i, i = 1, 10) /)
  u = 5
  p => u
  q => t(2:6:2)
  m = 7
  call work(ok)
  print '(L2, 2I4, I3)', ok, p, sum(q), m
!$omp parallel reduction(.and.:ok)
  call orphan(ok)
!$omp end parallel
  print '(L2, 2I4, I3)', ok, p, sum(q), m
end program
