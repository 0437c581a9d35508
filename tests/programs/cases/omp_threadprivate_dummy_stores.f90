! What a procedure assigns through a dummy associated with THREADPRIVATE
! storage (a module's variable, an element of one, a COMMON block's
! member) reaches each thread's own storage, in a region and outside one,
! while the procedure assigns another element of the same array through
! the module at the same time, and through a function's dummy too.
module omp_tp_dummy_store_data
  implicit none
  integer, save :: ts = 0
  integer, save :: tt(3) = 0
!$omp threadprivate(ts, tt)
contains
  subroutine set_and_touch(x, v)
    integer, intent(out) :: x
    integer, intent(in) :: v
    x = v
    tt(3) = v + 1
  end subroutine
  integer function bump(x)
    integer, intent(inout) :: x
    x = x + 5
    bump = x
  end function
end module
subroutine set_member(x, v)
  implicit none
  integer, intent(out) :: x
  integer, intent(in) :: v
  x = v
end subroutine
program omp_threadprivate_dummy_stores
  use omp_lib
  use omp_tp_dummy_store_data
  implicit none
  integer :: cm(2), bad, me, r
  common /omp_tp_dummy_store_block/ cm
!$omp threadprivate(/omp_tp_dummy_store_block/)
  cm = 0
  call set_and_touch(tt(1), 40)
  call set_and_touch(ts, 7)
  call set_member(cm(2), 9)
  r = bump(tt(2))
  print '(a, 3i4, i4, 2i4, i4)', 'serial', tt, ts, cm, r
  bad = 0
!$omp parallel private(me, r) reduction(+:bad)
  me = omp_get_thread_num()
  tt = 0
  call set_and_touch(tt(1), 100 + me)
  call set_and_touch(ts, 200 + me)
  call set_member(cm(1), 300 + me)
  r = bump(tt(2))
  r = r + bump(tt(2))
  if (tt(1) /= 100 + me .or. tt(2) /= 10 .or. tt(3) /= 201 + me) bad = bad + 1
  if (ts /= 200 + me .or. cm(1) /= 300 + me .or. r /= 15) bad = bad + 1
!$omp end parallel
  print '(a, i4)', 'region', bad
end program omp_threadprivate_dummy_stores
