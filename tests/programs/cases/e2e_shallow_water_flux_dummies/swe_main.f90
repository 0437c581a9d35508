module swe_solver
  use swe_state
  use swe_flux, only: max_speed
  implicit none
contains
  subroutine step(g, dt, flux)
    type(grid), intent(inout) :: g
    real(dp), intent(in) :: dt
    interface
      function flux(ql, qr) result(f)
        use swe_state, only: cell, dp
        type(cell), intent(in) :: ql, qr
        real(dp) :: f(2)
      end function flux
    end interface
    real(dp), allocatable :: fx(:,:)
    integer :: i
    allocate(fx(2, 0:g%n))
    g%c(0) = g%c(1)
    g%c(g%n+1) = g%c(g%n)
    g%c(0)%hu = -g%c(1)%hu
    g%c(g%n+1)%hu = -g%c(g%n)%hu
    do i = 0, g%n
      fx(:, i) = flux(g%c(i), g%c(i+1))
    end do
    g%c(1:g%n)%h  = g%c(1:g%n)%h  - dt / g%dx * (fx(1, 1:g%n) - fx(1, 0:g%n-1))
    g%c(1:g%n)%hu = g%c(1:g%n)%hu - dt / g%dx * (fx(2, 1:g%n) - fx(2, 0:g%n-1))
    deallocate(fx)
  end subroutine step
  real(dp) function stable_dt(g, cfl)
    type(grid), intent(in) :: g
    real(dp), intent(in) :: cfl
    real(dp) :: smax
    integer :: i
    smax = 0.0_dp
    do i = 1, g%n
      smax = max(smax, max_speed(g%c(i)))
    end do
    stable_dt = cfl * g%dx / smax
  end function stable_dt
  subroutine run(g, flux, tend, nsteps)
    type(grid), intent(inout) :: g
    real(dp), intent(in) :: tend
    integer, intent(out) :: nsteps
    interface
      function flux(ql, qr) result(f)
        use swe_state, only: cell, dp
        type(cell), intent(in) :: ql, qr
        real(dp) :: f(2)
      end function flux
    end interface
    real(dp) :: t, dt
    t = 0.0_dp
    nsteps = 0
    do while (t < tend - 1.0e-12_dp)
      dt = min(stable_dt(g, 0.45_dp), tend - t)
      call step(g, dt, flux)
      t = t + dt
      nsteps = nsteps + 1
    end do
  end subroutine run
end module swe_solver

program dam_break
  use swe_state
  use swe_flux
  use swe_solver
  implicit none
  type(grid) :: g1, g2
  integer :: n1, n2, i
  real(dp) :: m0, x
  call make_grid(g1, 80, 10.0_dp)
  do i = 1, g1%n
    x = (i - 0.5_dp) * g1%dx
    if (x < 5.0_dp) g1%c(i)%h = 2.0_dp
  end do
  g2 = g1
  m0 = total_mass(g1)
  call run(g1, rusanov, 0.8_dp, n1)
  call run(g2, hll, 0.8_dp, n2)
  write (*, '(a,i4,a,i4)') 'steps rusanov', n1, '  hll', n2
  write (*, '(a,2l2)') 'mass kept', abs(total_mass(g1) - m0) < 1.0e-10_dp, &
        abs(total_mass(g2) - m0) < 1.0e-10_dp
  do i = 5, g1%n, 10
    write (*, '(i3,2f10.5,2f10.5)') i, g1%c(i)%h, velocity(g1%c(i)), g2%c(i)%h, velocity(g2%c(i))
  end do
  write (*, '(a,f10.6)') 'max depth diff', maxval(abs(g1%c(1:g1%n)%h - g2%c(1:g2%n)%h))
  write (*, '(a,i3)') 'front cell', maxloc(g2%c(1:g2%n)%h, mask=g2%c(1:g2%n)%h > 1.01_dp .and. &
        velocity(g2%c(1:g2%n)) > 0.0_dp .and. (/ (i, i=1,g2%n) /) > 40)
  write (*, '(a,l2)') 'allocated', allocated(g2%c)
  deallocate(g1%c)
  write (*, '(a,2l2)') 'after', allocated(g1%c), allocated(g2%c)
end program dam_break
