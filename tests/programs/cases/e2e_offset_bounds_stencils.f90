module stencil_m
  implicit none
  integer, parameter :: wp = kind(1.0d0)
contains
  subroutine laplace_interior(u, lap)
    real(wp), intent(in) :: u(0:, -1:)
    real(wp), intent(out) :: lap(1:, 0:)
    integer :: i, j, nx, ny
    nx = ubound(u, 1) - 1
    ny = ubound(u, 2) - 1
    do j = 0, ny
      do i = 1, nx
        lap(i, j) = u(i-1, j) + u(i+1, j) + u(i, j-1) + u(i, j+1) - 4.0_wp*u(i, j)
      end do
    end do
  end subroutine laplace_interior

  function first_above(v, thr) result(k)
    real(wp), intent(in) :: v(-3:)
    real(wp), intent(in) :: thr
    integer :: k
    do k = lbound(v, 1), ubound(v, 1)
      if (v(k) > thr) exit
    end do
  end function first_above

  subroutine argmax_abs(v, k, vmax)
    real(wp), intent(in) :: v(:)
    integer, intent(out) :: k
    real(wp), intent(out) :: vmax
    integer :: i
    k = 1; vmax = abs(v(1))
    do i = 2, size(v)
      if (abs(v(i)) > vmax) then
        vmax = abs(v(i)); k = i
      end if
    end do
  end subroutine argmax_abs
end module stencil_m

program offset_bounds
  use stencil_m
  implicit none
  real(wp) :: u(-2:5, 3:9), lap(6, 5), v(-5:5), w(10:20)
  integer :: i, j, k
  real(wp) :: vm
  forall (i = -2:5, j = 3:9) u(i, j) = real(i*i, wp) + 0.5_wp*real(j, wp)**2 - real(i*j, wp) + sin(real(i + 2*j, wp))
  call laplace_interior(u, lap)
  write (*, '(6f7.2)') lap
  write (*, '(a, 4i4)') 'lbound/ubound u:', lbound(u), ubound(u)
  write (*, '(a, 4i4)') 'lbound section:', lbound(u(0:3, :)), ubound(u(0:3, 5:))
  v = (/ (real(i, wp)**3 - 4.0_wp*i, i = -5, 5) /)
  write (*, '(11f7.1)') v
  write (*, '(a, i4)') 'first above 10:', first_above(v, 10.0_wp)
  write (*, '(a, i4)') 'first above 1000:', first_above(v, 1000.0_wp)
  write (*, '(a, i4)') 'first above sect:', first_above(v(0:5), 2.0_wp)
  call argmax_abs(v(-5:5:2), k, vm)
  write (*, '(a, i4, f8.2)') 'argmax strided:', k, vm
  call argmax_abs(v(5:-5:-3), k, vm)
  write (*, '(a, i4, f8.2)') 'argmax reversed:', k, vm
  write (*, '(a, i4, i4)') 'maxloc offset:', maxloc(v), maxloc(v(0:), dim=1)
  write (*, '(a, 2i4)') 'minloc 2d:', minloc(u)
  w = (/ (real(mod(i * 37, 11), wp), i = 10, 20) /)
  do i = 20, 12, -2
    w(i) = w(i) + w(i - 1) * 0.5_wp
  end do
  write (*, '(11f6.2)') w
  k = 0
  do i = -5, 5
    if (v(i) < 0.0_wp) cycle
    k = k + i
    if (k > 6) exit
  end do
  write (*, '(a, 2i4)') 'exit index:', i, k
  j = 0
  do i = ubound(u, 2), lbound(u, 2), -3
    j = j + int(sum(u(:, i)))
  end do
  write (*, '(a, 2i6)') 'negative stride cols:', i, j
end program offset_bounds
