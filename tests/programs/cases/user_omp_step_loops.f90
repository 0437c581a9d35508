module accum_mod
  implicit none
  integer :: total_mod = 0
  real :: scratch(100)
  real, allocatable :: buf(:)
contains
  subroutine tally(k)
    integer, intent(in) :: k
!$omp critical
    total_mod = total_mod + k
!$omp end critical
  end subroutine tally

  real function local_mean(m, base)
    integer, intent(in) :: m
    real, intent(in) :: base
    real :: w(m)
    integer :: i
    do i = 1, m
      w(i) = base + real(i)
    end do
    local_mean = sum(w) / m
  end function local_mean
end module accum_mod

program user_omp_step_loops
  use accum_mod
  use omp_lib
  implicit none
  integer :: i, j, lastj, s, amax, amin, ncalls
  integer :: marks(-20:20)
  real :: r(50), rs
  character(len=8) :: word

  marks = 0
!$omp parallel do lastprivate(i)
  do i = 20, -20, -3
    marks(i) = 1
  end do
!$omp end parallel do
  write(*,'(a,i4,a,i4)') 'after down loop i =', i, '  marked', sum(marks)
  write(*,'(41i1)') marks

  s = 0
!$omp parallel do reduction(+:s) lastprivate(lastj)
  do j = 7, 100, 7
    s = s + j
    lastj = j
  end do
!$omp end parallel do
  write(*,'(a,2i6)') 'step 7', s, lastj

  amax = -1000
  amin = 1000
!$omp parallel do
  do j = 1, 60
!$omp atomic
    amax = max(amax, mod(j * 17, 59))
!$omp atomic
    amin = min(mod(j * 17, 59) + 3, amin)
    call tally(j)
  end do
!$omp end parallel do
  write(*,'(a,3i6)') 'atomic max/min, tally', amax, amin, total_mod

  ! private module allocatable: each thread allocates its own buffer
  rs = 0.0
!$omp parallel private(buf, i) reduction(+:rs)
  allocate(buf(10))
!$omp do
  do j = 1, 50
    do i = 1, 10
      buf(i) = real(j + i)
    end do
    r(j) = sum(buf) + local_mean(j, 0.5)
    rs = rs + 1.0
  end do
!$omp end do
  deallocate(buf)
!$omp end parallel
  write(*,'(a,f8.1,l2)') 'rows', rs, allocated(buf)
  write(*,'(5f10.2)') r(1:5), r(46:50)

  ! nested region runs with a team of one inside
  ncalls = 0
!$omp parallel reduction(+:ncalls) private(word)
!$omp parallel
  word = 'inner'
!$omp atomic
  ncalls = ncalls + 1
!$omp end parallel
!$omp end parallel
  write(*,'(a,l2)') 'nested ok', ncalls == omp_get_max_threads()

  call omp_set_num_threads(2)
  ncalls = 0
!$omp parallel reduction(+:ncalls)
  ncalls = ncalls + omp_get_num_threads()
!$omp end parallel
  write(*,'(a,i3)') 'two threads squared', ncalls
end program user_omp_step_loops
