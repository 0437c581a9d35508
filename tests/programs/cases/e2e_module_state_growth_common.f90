module state_m
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  real(dp), allocatable, save :: hist(:)
  integer, save :: nhist = 0
  real(dp), save :: total = 0.0_dp
  real(dp), target, save :: buf(100)
  real(dp), pointer, save :: cur => null()
contains
  subroutine record(x)
    real(dp), intent(in) :: x
    real(dp), allocatable :: tmp(:)
    if (.not. allocated(hist)) allocate (hist(2))
    if (nhist == size(hist)) then
      allocate (tmp(2*size(hist)))
      tmp(1:nhist) = hist
      deallocate (hist)
      allocate (hist(size(tmp)))
      hist(1:nhist) = tmp(1:nhist)
      deallocate (tmp)
    end if
    nhist = nhist + 1
    hist(nhist) = x
    total = total + x
  end subroutine record
  subroutine bump_total()
    total = total * 2.0_dp
  end subroutine bump_total
  subroutine point_at(k)
    integer, intent(in) :: k
    cur => buf(k)
  end subroutine point_at
end module state_m

subroutine legacy_update(n)
  implicit none
  integer :: n
  common /acc/ csum, ccount
  double precision :: csum
  integer :: ccount
  csum = csum + dble(n)
  ccount = ccount + 1
end subroutine legacy_update

program module_state
  use state_m
  implicit none
  common /acc/ csum, ccount
  double precision :: csum
  integer :: ccount
  integer :: i, j
  real(dp) :: seen(6), before
  csum = 0.0d0; ccount = 0
  do i = 1, 37
    call record(real(i, dp)*0.5_dp)
    if (mod(i, 10) == 0) then
      before = total
      call bump_total()
      seen(i/10) = total - before
    end if
  end do
  write (*, '(a, i4, i4, f12.3)') 'hist:', nhist, size(hist), total
  write (*, '(a, 3f10.3)') 'seen:', seen(1:3)
  write (*, '(a, f10.3, f10.3)') 'hist ends:', hist(1), hist(nhist)
  do i = 1, 5
    do j = 1, i
      call legacy_update(j)
    end do
    seen(i) = csum
  end do
  write (*, '(a, 5f7.1, i4)') 'common:', seen(1:5), ccount
  buf = (/ (real(i, dp), i = 1, 100) /)
  total = 0.0_dp
  do i = 1, 100, 9
    call point_at(i)
    cur = cur * 10.0_dp
    total = total + buf(i)
  end do
  write (*, '(a, f12.2, f10.2)') 'pointer writes:', total, sum(buf)
  deallocate (hist)
  nhist = 0
  call record(1.0_dp)
  write (*, '(a, i3, i3, l2)') 'restart:', nhist, size(hist), allocated(hist)
end program module_state
