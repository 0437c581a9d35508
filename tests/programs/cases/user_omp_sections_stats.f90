module stats_mod
  implicit none
  integer, parameter :: dp = selected_real_kind(12)
contains
  subroutine mean_var(x, mean, var)
    real(dp), intent(in) :: x(:)
    real(dp), intent(out) :: mean, var
    integer :: n
    n = size(x)
    mean = sum(x) / n
    var = sum((x - mean)**2) / (n - 1)
  end subroutine mean_var

  subroutine min_max(x, lo, hi, ilo, ihi)
    real(dp), intent(in) :: x(:)
    real(dp), intent(out) :: lo, hi
    integer, intent(out) :: ilo, ihi
    lo = minval(x)
    hi = maxval(x)
    ilo = minloc(x, dim=1)
    ihi = maxloc(x, dim=1)
  end subroutine min_max

  real(dp) function median(x)
    real(dp), intent(in) :: x(:)
    real(dp) :: w(size(x)), t
    integer :: i, j, n
    n = size(x)
    w = x
    do i = 2, n
      t = w(i)
      j = i - 1
      do while (j >= 1)
        if (w(j) <= t) exit
        w(j+1) = w(j)
        j = j - 1
      end do
      w(j+1) = t
    end do
    if (mod(n, 2) == 1) then
      median = w((n+1)/2)
    else
      median = 0.5_dp * (w(n/2) + w(n/2+1))
    end if
  end function median
end module stats_mod

program user_omp_sections_stats
  use stats_mod
  implicit none
  integer, parameter :: n = 301
  real(dp) :: data(n)
  real(dp) :: mean, var, lo, hi, med, rms
  integer :: ilo, ihi, i, npos
  character(len=20) :: who(4)

  do i = 1, n
    data(i) = sin(0.37_dp * i) * 10.0_dp + real(mod(i, 13), dp)
  end do
  who = ' '

!$omp parallel sections shared(data, who) private(i)
!$omp section
  call mean_var(data, mean, var)
  who(1) = 'mean/variance'
!$omp section
  call min_max(data, lo, hi, ilo, ihi)
  who(2) = 'extremes'
!$omp section
  med = median(data)
  who(3) = 'median'
!$omp section
  rms = 0.0_dp
  npos = 0
  do i = 1, n
    rms = rms + data(i)**2
    if (data(i) > 0.0_dp) npos = npos + 1
  end do
  rms = sqrt(rms / n)
  who(4) = 'rms/positive'
!$omp end parallel sections

  write(*,'(a,f14.8)') 'mean     ', mean
  write(*,'(a,f14.8)') 'variance ', var
  write(*,'(a,2f14.8)') 'min/max  ', lo, hi
  write(*,'(a,2i6)') 'at       ', ilo, ihi
  write(*,'(a,f14.8)') 'median   ', med
  write(*,'(a,f14.8)') 'rms      ', rms
  write(*,'(a,i6)') 'positive ', npos
  do i = 1, 4
    write(*,'(i2,1x,a)') i, trim(who(i))
  end do
end program user_omp_sections_stats
