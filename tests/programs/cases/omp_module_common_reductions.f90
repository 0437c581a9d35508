! REDUCTION of module variables and COMMON members, each operator, in a
! PARALLEL DO and in an orphaned DO of a procedure called inside a region
! and outside one; the module variables keep their values between regions.
module omp_red_vars
  implicit none
  integer :: msum = 0, mmax = -1000, mmin = 1000, mand = -1, mor = 0, mxor = 0
  real(8) :: mprod = 1d0
  logical :: mall = .true., many = .false., meqv = .true., mneqv = .false.
  complex :: mz = (0.0, 0.0)
  integer(8) :: mbig = 0
contains
  subroutine orphan_reduce(n)
    integer, intent(in) :: n
    integer :: i
    integer :: cs, cx
    common /redc/ cs, cx
    !$omp do reduction(+:msum, cs, mz) reduction(max:mmax) reduction(min:mmin) &
    !$omp& reduction(ieor:cx) reduction(.neqv.:mneqv) schedule(dynamic, 3)
    do i = 1, n
      msum = msum + i
      cs = cs + 2 * i
      mz = mz + cmplx(i, -i)
      mmax = max(mmax, mod(i * 37, 101))
      mmin = min(mmin, mod(i * 37, 101))
      cx = ieor(cx, i)
      mneqv = mneqv .neqv. (mod(i, 4) == 0)
    end do
    !$omp end do
  end subroutine
end module

program omp_module_common_reductions
  use omp_red_vars
  implicit none
  integer :: i
  integer :: cs, cx
  common /redc/ cs, cx
  !$omp parallel do reduction(*:mprod) reduction(iand:mand) reduction(ior:mor) &
  !$omp& reduction(.and.:mall) reduction(.or.:many) reduction(.eqv.:meqv) reduction(+:mbig)
  do i = 0, 19
    if (mod(i, 5) == 0) mprod = mprod * 1.5d0
    mand = iand(mand, not(ishft(1, i)))
    mor = ior(mor, ishft(1, i))
    mall = mall .and. i < 19
    many = many .or. i == 13
    meqv = meqv .eqv. .true.
    mbig = mbig + 1000000000_8
  end do
  print '(a,f10.5,2i9,3l2,i12)', 'parallel do', mprod, mand, mor, mall, many, meqv, mbig
  cs = 0; cx = 0
  call orphan_reduce(30)
  print '(a,3i6,2i5,l2,2f8.1)', 'outside', msum, cs, cx, mmax, mmin, mneqv, mz
  msum = 0; cs = 0; cx = 0; mmax = -1000; mmin = 1000; mneqv = .false.; mz = (0.0, 0.0)
  !$omp parallel
  call orphan_reduce(30)
  call orphan_reduce(7)
  !$omp end parallel
  print '(a,3i6,2i5,l2,2f8.1)', 'inside', msum, cs, cx, mmax, mmin, mneqv, mz
end program
