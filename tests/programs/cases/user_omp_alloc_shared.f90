! A shared ALLOCATABLE array allocated by one thread, private POINTERs
! to rows of it, CHARACTER functions called by every thread and a
! derived type whose array component each thread fills in its block.
module strfun
  implicit none
  type stats
    integer :: n
    integer :: v(16)
  end type stats
contains
  function label(k) result(s)
    integer, intent(in) :: k
    character(len=6) :: s
    write (s, '(a,i3.3)') 'id', k
  end function label
end module strfun

program user_omp_alloc_shared
  use strfun
  implicit none
  integer, allocatable, target :: tab(:,:)
  integer, pointer :: rowp(:)
  character(len=6) :: names(16)
  type(stats) :: st
  integer :: i, j, n, errs, tsum

  n = 16
  errs = 0
  st%n = 0
  st%v = 0
!$omp parallel private(rowp, i, j) shared(tab, names, st) reduction(+:errs)
!$omp single
  allocate (tab(n, n))
!$omp end single
!$omp do
  do j = 1, n
    rowp => tab(:, j)
    rowp = (/ (i * j, i = 1, n) /)
    names(j) = label(j * 3)
    st%v(j) = sum(rowp)
  end do
!$omp end do
  do j = 1, n
    if (tab(j, j) /= j * j) errs = errs + 1
  end do
!$omp end parallel
  print *, 'errors', errs
  print *, 'trace', sum((/ (tab(i, i), i = 1, n) /))
  print '(4(1x,a))', names(1), names(5), names(10), names(16)
  print *, 'stats', sum(st%v), st%v(16)

  tsum = 0
!$omp parallel do reduction(+:tsum) schedule(runtime)
  do i = 1, n
    tsum = tsum + count(tab(:, i) > 50)
  end do
  print *, 'over 50', tsum

!$omp parallel
!$omp master
  deallocate (tab)
!$omp end master
!$omp end parallel
  print *, 'released', .not. allocated(tab)
end program user_omp_alloc_shared
