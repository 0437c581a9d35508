! COPYPRIVATE of THREADPRIVATE module variables (derived type, CHARACTER,
! array): the SINGLE's values reach every thread's copy, which a module
! procedure then reads as its own thread's.
module omp_tp_module_copyprivate_m
  type rec
    integer :: id
    character(len=4) :: c
  end type
  type(rec), save :: tr
  character(len=6), save :: tc
  integer, save :: ta(3)
!$omp threadprivate(tr, tc, ta)
contains
  logical function seen(k)
    integer :: k
    seen = tr%id == k .and. tr%c == 'wxyz' .and. tc == 'single' .and. all(ta == (/k, 2 * k, 3 * k/))
  end function
end module
program omp_tp_module_copyprivate
  use omp_tp_module_copyprivate_m
  implicit none
  integer :: bad, k
  bad = 0
  do k = 1, 2
!$omp parallel reduction(+:bad)
!$omp single
    tr = rec(10 * k, 'wxyz')
    tc = 'single'
    ta = (/10 * k, 20 * k, 30 * k/)
!$omp end single copyprivate(tr, tc, ta)
    if (.not. seen(10 * k)) bad = bad + 1
!$omp end parallel
  end do
  print *, bad, tr%id, tc, ta
end program
