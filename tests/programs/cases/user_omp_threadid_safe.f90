module partial_sums
  implicit none
  integer, parameter :: maxt = 16
  integer(kind=8) :: part(maxt)
contains
  subroutine accumulate(n)
    use omp_lib
    integer, intent(in) :: n
    integer :: i, me, nt
    part = 0
!$omp parallel private(i, me, nt)
    me = omp_get_thread_num()
    nt = omp_get_num_threads()
    ! cyclic distribution by hand: every index is counted once
    do i = me + 1, n, nt
      part(me + 1) = part(me + 1) + int(i, 8) * int(i, 8)
    end do
!$omp end parallel
  end subroutine accumulate
end module partial_sums

program user_omp_threadid_safe
  use omp_lib
  use partial_sums
  implicit none
  integer :: nthreads, i, owner(20), masters, inpar
  integer(kind=8) :: total
  logical :: all_seen

  call accumulate(1000)
  total = sum(part)
  write(*,'(a,i12)') 'sum of squares', total
  write(*,'(a,l2)') 'expected', total == 1000_8 * 1001_8 * 2001_8 / 6_8

  nthreads = 0
  masters = 0
  inpar = 0
  owner = -1
!$omp parallel shared(nthreads, owner) reduction(+:masters, inpar)
!$omp master
  nthreads = omp_get_num_threads()
!$omp end master
  if (omp_get_thread_num() == 0) masters = masters + 1
  if (omp_in_parallel() .or. omp_get_num_threads() == 1) inpar = inpar + 1
!$omp do schedule(static)
  do i = 1, 20
    owner(i) = omp_get_thread_num()
  end do
!$omp end do
!$omp end parallel
  write(*,'(a,i3)') 'masters', masters
  write(*,'(a,l2)') 'team matches', nthreads == omp_get_max_threads()
  write(*,'(a,l2)') 'in parallel all', inpar == nthreads
  all_seen = all(owner >= 0 .and. owner < nthreads)
  write(*,'(a,l2)') 'owners valid', all_seen
  ! static blocks: owners never decrease along the loop
  write(*,'(a,l2)') 'owners monotone', all(owner(2:20) >= owner(1:19))
  write(*,'(a,l2)') 'outside parallel', .not. omp_in_parallel()
  write(*,'(a,i3)') 'threads outside', omp_get_num_threads()
end program user_omp_threadid_safe
