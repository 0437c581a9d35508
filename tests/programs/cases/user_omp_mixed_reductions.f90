module vec_lib
  implicit none
  integer, parameter :: n = 777
  real, allocatable :: v(:)
  integer, allocatable :: iv(:)
contains
  subroutine fill()
    integer :: i
    allocate(v(n), iv(n))
!$omp parallel do
    do i = 1, n
      v(i) = real(mod(i * 37, 101)) - 50.0
      iv(i) = mod(i * 13, 64)
    end do
!$omp end parallel do
  end subroutine fill

  subroutine orphan_stats(vmin, vmax, nneg, allsmall, anybig, bits)
    real, intent(out) :: vmin, vmax
    integer, intent(out) :: nneg, bits
    logical, intent(out) :: allsmall, anybig
    integer :: i
!$omp single
    vmin = huge(1.0)
    vmax = -huge(1.0)
    nneg = 0
    allsmall = .true.
    anybig = .false.
    bits = 0
!$omp end single
!$omp do reduction(min:vmin) reduction(max:vmax) reduction(+:nneg) &
!$omp& reduction(.and.:allsmall) reduction(.or.:anybig) reduction(ieor:bits)
    do i = 1, n
      vmin = min(vmin, v(i))
      vmax = max(vmax, v(i))
      if (v(i) < 0.0) nneg = nneg + 1
      allsmall = allsmall .and. abs(v(i)) <= 50.0
      anybig = anybig .or. v(i) > 49.5
      bits = ieor(bits, iv(i))
    end do
!$omp end do
  end subroutine orphan_stats
end module vec_lib

program user_omp_mixed_reductions
  use vec_lib
  use omp_lib
  implicit none
  real :: vmin, vmax
  integer :: nneg, bits, i, iand_all, ior_all, prod, nt1, nt2
  logical :: allsmall, anybig, eqv_all, neqv_all
  double precision :: dsum

  call fill()
!$omp parallel shared(vmin, vmax, nneg, allsmall, anybig, bits)
  call orphan_stats(vmin, vmax, nneg, allsmall, anybig, bits)
!$omp end parallel
  write(*,'(a,2f8.1)') 'min/max', vmin, vmax
  write(*,'(a,i5)') 'negatives', nneg
  write(*,'(a,2l2)') 'allsmall/anybig', allsmall, anybig
  write(*,'(a,i5)') 'xor bits', bits

  iand_all = -1
  ior_all = 0
  prod = 1
  eqv_all = .true.
  neqv_all = .false.
  dsum = 0.0d0
!$omp parallel do reduction(iand:iand_all) reduction(ior:ior_all) &
!$omp& reduction(*:prod) reduction(.eqv.:eqv_all) reduction(.neqv.:neqv_all) &
!$omp& reduction(+:dsum) schedule(guided)
  do i = 1, n
    iand_all = iand(iand_all, ior(iv(i), 1))
    ior_all = ior(ior_all, iv(i))
    if (mod(i, 100) == 0) prod = prod * 2
    eqv_all = eqv_all .eqv. (iv(i) > 100)
    neqv_all = neqv_all .neqv. (mod(iv(i), 2) == 1)
    dsum = dsum + dble(iv(i))
  end do
!$omp end parallel do
  write(*,'(a,3i8)') 'iand/ior/prod', iand_all, ior_all, prod
  write(*,'(a,2l2)') 'eqv/neqv', eqv_all, neqv_all
  write(*,'(a,f12.1)') 'dsum', dsum

  nt1 = 0
  nt2 = 0
!$omp parallel if(n < 10) reduction(+:nt1)
  nt1 = nt1 + 1
!$omp end parallel
!$omp parallel num_threads(2) reduction(+:nt2)
  nt2 = nt2 + 1
!$omp end parallel
  write(*,'(a,i3)') 'if-false team', nt1
  write(*,'(a,l2)') 'num_threads team', nt2 == min(2, omp_get_max_threads()) .or. nt2 == 2
  deallocate(v, iv)
end program user_omp_mixed_reductions
