module stat_kinds
  implicit none
  integer, parameter :: sp = kind(1.0), dp = kind(1.0d0)
end module stat_kinds

module stat_tools
  use stat_kinds
  implicit none
  private
  public :: mean, median, zscore, histogram, sp, dp
  interface mean
    module procedure mean_s, mean_d, mean_i
  end interface
  interface median
    module procedure median_s, median_d, median_i
  end interface
  interface zscore
    module procedure zscore_s, zscore_d
  end interface
contains
  real(sp) function mean_s(x)
    real(sp), intent(in) :: x(:)
    mean_s = sum(x) / size(x)
  end function
  real(dp) function mean_d(x)
    real(dp), intent(in) :: x(:)
    mean_d = sum(x) / size(x)
  end function
  real(dp) function mean_i(x)
    integer, intent(in) :: x(:)
    mean_i = real(sum(x), dp) / size(x)
  end function
  elemental real(sp) function zscore_s(x, mu, sigma)
    real(sp), intent(in) :: x, mu, sigma
    zscore_s = (x - mu) / sigma
  end function
  elemental real(dp) function zscore_d(x, mu, sigma)
    real(dp), intent(in) :: x, mu, sigma
    zscore_d = (x - mu) / sigma
  end function
  subroutine isort_d(a)
    real(dp), intent(inout) :: a(:)
    integer :: i, j
    real(dp) :: t
    do i = 2, size(a)
      t = a(i); j = i - 1
      do while (j >= 1)
        if (a(j) <= t) exit
        a(j+1) = a(j); j = j - 1
      end do
      a(j+1) = t
    end do
  end subroutine
  real(dp) function median_d(x)
    real(dp), intent(in) :: x(:)
    real(dp) :: c(size(x))
    integer :: n
    c = x
    call isort_d(c)
    n = size(c)
    if (mod(n, 2) == 1) then
      median_d = c((n+1)/2)
    else
      median_d = 0.5_dp * (c(n/2) + c(n/2 + 1))
    end if
  end function
  real(sp) function median_s(x)
    real(sp), intent(in) :: x(:)
    median_s = real(median_d(real(x, dp)), sp)
  end function
  real(dp) function median_i(x)
    integer, intent(in) :: x(:)
    median_i = median_d(real(x, dp))
  end function
  subroutine histogram(x, lo, hi, counts, outside)
    real(dp), intent(in) :: x(:), lo, hi
    integer, intent(out) :: counts(:)
    integer, intent(out) :: outside
    integer :: k, nb
    real(dp) :: w
    nb = size(counts)
    w = (hi - lo) / nb
    do k = 1, nb
      counts(k) = count(x >= lo + (k-1)*w .and. x < lo + k*w)
    end do
    counts(nb) = counts(nb) + count(x == hi)
    outside = count(x < lo .or. x > hi)
  end subroutine
end module stat_tools

program survey_stats
  use stat_tools
  implicit none
  real(dp) :: temps(12), z(12), sd
  real(sp) :: loads(7)
  integer :: ages(8), counts(5), outside, i
  character(len=5) :: bar
  temps = (/ 12.5_dp, 14.0_dp, 9.75_dp, 21.0_dp, 18.25_dp, 15.5_dp, &
             11.0_dp, 30.5_dp, 16.0_dp, 13.25_dp, 17.0_dp, -2.0_dp /)
  loads = (/ 3.5, 1.25, 8.0, 2.0, 2.0, 6.5, 4.75 /)
  ages = (/ 34, 27, 51, 45, 27, 62, 38, 29 /)
  write (*, '(a,f9.4,a,f9.4)') 'temps mean', mean(temps), ' median', median(temps)
  write (*, '(a,f9.4,a,f9.4)') 'loads mean', mean(loads), ' median', median(loads)
  write (*, '(a,f9.4,a,f9.4)') 'ages  mean', mean(ages), ' median', median(ages)
  write (*, '(a,f9.4)') 'median of odd section', median(temps(1:11:2))
  sd = sqrt(sum((temps - mean(temps))**2) / (size(temps) - 1))
  z = zscore(temps, mean(temps), sd)
  write (*, '(a,f8.4)') 'sd', sd
  write (*, '(a,12f6.2)') 'z', z
  write (*, '(a,l2,a,l2)') 'any |z|>2', any(abs(z) > 2), '  all |z|<3', all(abs(z) < 3.0_dp)
  write (*, '(a,3f7.3)') 'z of loads(1:3)', zscore(loads(1:3), mean(loads), 2.0_sp)
  call histogram(temps, 5.0_dp, 25.0_dp, counts, outside)
  write (*, '(a,5i3,a,i2)') 'hist', counts, ' outside', outside
  do i = 1, size(counts)
    bar = repeat('*', counts(i))
    write (*, '(f6.1,a,a5,a)') 5.0_dp + 4*(i-1), ' |', bar, '|'
  end do
  write (*, '(a,l2)') 'no empty bins', all(counts > 0)
  write (*, '(a,l2)') 'some bin over 3', any(counts > 3)
  write (*, '(a,i3)') 'fullest bin', maxloc(counts, dim=1)
  call histogram(real(ages, dp), 20.0_dp, 70.0_dp, counts, outside)
  write (*, '(a,5i3,a,i2)') 'ages hist', counts, ' outside', outside
  write (*, '(a,f9.4)') 'median of two', median((/ 4, 9 /))
end program survey_stats
