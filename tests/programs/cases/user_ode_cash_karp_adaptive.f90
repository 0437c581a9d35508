! An adaptive Cash-Karp Runge-Kutta integrator: a module type with an
! allocatable state and default-initialised step counters, the stages as
! MATMUL of a stage section with a tableau row (empty for the first), a
! PURE right-hand side with an implied-DO constructor, OPTIONAL tolerances
! passed by keyword, and a structure copy integrated again.
module ode_mod
  implicit none
  integer, parameter :: dp = selected_real_kind(12, 200)
  type :: ode_state
    real(dp) :: t = 0.0_dp
    real(dp), allocatable :: y(:)
    integer :: nsteps = 0, nreject = 0
    real(dp) :: h = 0.1_dp
  end type ode_state
  type :: tableau
    real(dp) :: a(6,6) = 0.0_dp
    real(dp) :: b5(6), b4(6), c(6)
  end type
contains
  function cash_karp() result(tb)
    type(tableau) :: tb
    tb%c = (/ 0.0_dp, 0.2_dp, 0.3_dp, 0.6_dp, 1.0_dp, 0.875_dp /)
    tb%a(2,1) = 0.2_dp
    tb%a(3,1:2) = (/ 3.0_dp/40, 9.0_dp/40 /)
    tb%a(4,1:3) = (/ 0.3_dp, -0.9_dp, 1.2_dp /)
    tb%a(5,1:4) = (/ -11.0_dp/54, 2.5_dp, -70.0_dp/27, 35.0_dp/27 /)
    tb%a(6,1:5) = (/ 1631.0_dp/55296, 175.0_dp/512, 575.0_dp/13824, &
                     44275.0_dp/110592, 253.0_dp/4096 /)
    tb%b5 = (/ 37.0_dp/378, 0.0_dp, 250.0_dp/621, 125.0_dp/594, 0.0_dp, 512.0_dp/1771 /)
    tb%b4 = (/ 2825.0_dp/27648, 0.0_dp, 18575.0_dp/48384, 13525.0_dp/55296, &
               277.0_dp/14336, 0.25_dp /)
  end function

  pure function rhs(t, y) result(f)
    real(dp), intent(in) :: t, y(:)
    real(dp) :: f(size(y))
    integer :: k
    ! damped oscillator + decay
    f(1) = y(2)
    f(2) = -y(1) - 0.1_dp*y(2)
    f(3:) = -(/ (real(k,dp), k=1,size(y)-2) /) * y(3:) + 0.0_dp*t

  end function

  subroutine step(s, tb, tol, err)
    type(ode_state), intent(inout) :: s
    type(tableau), intent(in) :: tb
    real(dp), intent(in) :: tol
    real(dp), intent(out) :: err
    real(dp) :: k(size(s%y), 6), y5(size(s%y)), y4(size(s%y))
    integer :: i
    do i = 1, 6
      k(:, i) = s%h * rhs(s%t + tb%c(i)*s%h, s%y + matmul(k(:, 1:i-1), tb%a(i, 1:i-1)))
    end do
    y5 = s%y + matmul(k, tb%b5)
    y4 = s%y + matmul(k, tb%b4)
    err = maxval(abs(y5 - y4) / (tol * (1.0_dp + abs(s%y))))
    if (err <= 1.0_dp) then
      s%t = s%t + s%h
      s%y = y5
      s%nsteps = s%nsteps + 1
    else
      s%nreject = s%nreject + 1
    end if
    s%h = s%h * min(5.0_dp, max(0.2_dp, 0.9_dp * err**(-0.2_dp)))
  end subroutine

  subroutine integrate(s, tend, tol, hmax)
    type(ode_state), intent(inout) :: s
    real(dp), intent(in) :: tend
    real(dp), intent(in), optional :: tol, hmax
    real(dp) :: e, tl, hm
    type(tableau) :: tb
    tl = 1.0e-8_dp
    if (present(tol)) tl = tol
    hm = huge(1.0_dp)
    if (present(hmax)) hm = hmax
    tb = cash_karp()
    do while (s%t < tend)
      s%h = min(s%h, tend - s%t, hm)
      call step(s, tb, tl, e)
    end do
  end subroutine
end module

program adaptive
  use ode_mod
  implicit none
  type(ode_state) :: s, s2
  integer :: i
  real(dp) :: exact(5)
  allocate(s%y(5))
  s%y = (/ 1.0_dp, 0.0_dp, 1.0_dp, 1.0_dp, 1.0_dp /)
  call integrate(s, 2.0_dp, tol=1.0e-10_dp)
  exact(3:5) = exp(-(/ 1.0_dp, 2.0_dp, 3.0_dp /) * 2.0_dp)
  write(*,'(a,f10.6,2i6)') 't, steps, rejects: ', s%t, s%nsteps, s%nreject
  write(*,'(a,5es16.8)') 'y = ', s%y
  write(*,'(a,3es12.3)') 'err decay = ', abs(s%y(3:5) - exact(3:5))
  s2 = s
  s2%t = 0.0_dp
  s2%y = 2.0_dp * s2%y
  call integrate(s2, 1.0_dp, hmax=0.05_dp)
  write(*,'(a,f10.6,2i6)') 't, steps, rejects: ', s2%t, s2%nsteps, s2%nreject
  write(*,'(5f12.7)') s2%y
  write(*,'(5f12.7)') s%y
  write(*,'(l2)') allocated(s2%y) .and. size(s2%y) == 5
  do i = 1, 3
    write(*,'(i3,f12.8)') i, sum(s2%y(i:5:i))
  end do
end program
