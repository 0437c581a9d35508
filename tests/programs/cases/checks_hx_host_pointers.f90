! Under -Hx a host's POINTER associated by an internal procedure or inside
! an OpenMP region stays associated after it; storage one thread frees and
! another gets at once keeps the new pointer.
program checks_hx_host_pointers
  implicit none
  integer, target :: u, u2
  integer, pointer :: q, r
  integer, pointer :: p(:)
  integer :: i, s
  logical :: ok
  u = 5
  u2 = 7
  q => u
  call set_r
  print '(2I3)', q, r
!$omp parallel
!$omp single
  q => u2
!$omp end single
!$omp end parallel
  print '(I3)', q
!$omp parallel
!$omp single private(q)
  allocate(q)
  q = 100
  deallocate(q)
!$omp end single
!$omp end parallel
  print '(I3)', q
  ok = .true.
!$omp parallel private(p, i, s) reduction(.and.:ok)
  do i = 1, 300
    allocate(p(3))
    p = i
    s = sum(p)
    ok = ok .and. s == 3 * i
    deallocate(p)
  end do
!$omp end parallel
  print '(L2)', ok
contains
  subroutine set_r
    r => u2
  end subroutine
end program
