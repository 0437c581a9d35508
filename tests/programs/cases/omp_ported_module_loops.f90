! Loops as ported code has them: an orphaned DO in a module procedure reducing
! module variables, THREADPRIVATE module state with COPYIN, a module variable
! as a PARALLEL DO's loop variable, an orphaned ORDERED loop, a nestable lock.
module pml_acc
  implicit none
  integer :: hits = 0, i
  real :: vmax(3)
  integer, save :: mine = 0
!$omp threadprivate(mine)
contains
  subroutine tally(n)
    integer, intent(in) :: n
    integer :: k
!$omp do reduction(+:hits) reduction(max:vmax)
    do k = 1, n
      hits = hits + 1
      vmax(mod(k,3)+1) = max(vmax(mod(k,3)+1), real(k))
      mine = mine + 1
    end do
!$omp end do
  end subroutine
  subroutine orph(n)
    integer, intent(in) :: n
!$omp do ordered
    do i = 1, n
!$omp ordered
      write(*, '(a,i0)') 'orph ', i
!$omp end ordered
    end do
!$omp end do
  end subroutine
end module

program omp_ported_module_loops
  use pml_acc
  use omp_lib
  implicit none
  type pt
    real :: x(2)
    character(len=4) :: tag
  end type
  type(pt) :: q
  logical :: ok(4)
  integer :: tot, j, k, out(12)
  integer(omp_nest_lock_kind) :: nl
  vmax = -1.0
  mine = 100; tot = 0
!$omp parallel copyin(mine) reduction(+:tot)
  call tally(30)
  tot = tot + mine - 100
!$omp end parallel
  print '(i3,3f5.0,i3)', hits, vmax, tot
  ok = .true.
!$omp parallel do reduction(.and.:ok) lastprivate(q)
  do j = 1, 10
    q%x = (/ real(j), -real(j) /)
    write(q%tag, '(i4)') j
    ok(mod(j,4)+1) = ok(mod(j,4)+1) .and. (j /= 7)
  end do
!$omp end parallel do
  print '(4l2,2f5.0,1x,a)', ok, q%x, q%tag
!$omp parallel do
  do i = 1, 12
    out(i) = i * i
  end do
  print '(12i4)', out
!$omp parallel
  call orph(4)
!$omp end parallel
  call omp_init_nest_lock(nl)
  k = 0
!$omp parallel private(j) shared(k)
  do j = 1, 3
    call omp_set_nest_lock(nl)
    call omp_set_nest_lock(nl)
    k = k + 1
    call omp_unset_nest_lock(nl)
    call omp_unset_nest_lock(nl)
  end do
!$omp end parallel
  call omp_destroy_nest_lock(nl)
  print '(l2)', k == 3 * omp_get_max_threads()
end program
