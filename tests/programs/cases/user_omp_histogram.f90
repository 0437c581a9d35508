module hist_mod
  implicit none
  integer, parameter :: nbins = 12
  integer, parameter :: nsamp = 5000
contains
  integer function bin_of(x)
    real, intent(in) :: x
    bin_of = min(nbins, max(1, int(x * nbins) + 1))
  end function bin_of

  real function sample(k)
    integer, intent(in) :: k
    integer :: s
    s = mod(k * 1103 + 12345, 7919)
    sample = real(s) / 7919.0
    sample = sample * sample
  end function sample
end module hist_mod

program user_omp_histogram
  use hist_mod
  implicit none
  integer :: hatom(nbins), hcrit(nbins), hserial(nbins), hred(nbins)
  integer :: k, b, nbig, nsmall, ncount
  real :: x, smax, smin

  hatom = 0
  hcrit = 0
  hserial = 0
  hred = 0
  nbig = 0
  ncount = 0
  smax = -1.0
  smin = 2.0

  do k = 1, nsamp
    b = bin_of(sample(k))
    hserial(b) = hserial(b) + 1
  end do

!$omp parallel do private(x, b)
  do k = 1, nsamp
    x = sample(k)
    b = bin_of(x)
!$omp atomic
    hatom(b) = hatom(b) + 1
  end do
!$omp end parallel do

!$omp parallel private(x, b, k) shared(hcrit, smax, smin)
!$omp do
  do k = 1, nsamp
    x = sample(k)
    b = bin_of(x)
!$omp critical (histo)
    hcrit(b) = hcrit(b) + 1
    if (x > smax) smax = x
    if (x < smin) smin = x
!$omp end critical (histo)
  end do
!$omp end do
!$omp end parallel

  nsmall = 0
!$omp parallel do private(x) reduction(+:nbig, nsmall)
  do k = 1, nsamp
    x = sample(k)
    if (x > 0.5) then
      nbig = nbig + 1
    else
      nsmall = nsmall + 1
    end if
  end do
!$omp end parallel do

!$omp parallel
!$omp atomic
  ncount = ncount + 1
!$omp end parallel

  write(*,'(a)') ' bin  serial  atomic critical'
  do b = 1, nbins
    write(*,'(i4,3i8)') b, hserial(b), hatom(b), hcrit(b)
  end do
  write(*,'(a,3i8)') 'totals', sum(hserial), sum(hatom), sum(hcrit)
  write(*,'(a,l2,l2)') 'same', all(hatom == hserial), all(hcrit == hserial)
  write(*,'(a,2i6)') 'big/small', nbig, nsmall
  write(*,'(a,2f10.6)') 'range', smin, smax
  write(*,'(a,l2)') 'counted', ncount >= 1
end program user_omp_histogram
