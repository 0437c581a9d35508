module rkf_kinds
  implicit none
  integer, parameter :: wp = selected_real_kind(12, 100)
end module rkf_kinds

module rkf_mod
  use rkf_kinds
  implicit none
  integer :: nfev = 0
contains
  subroutine rkf45(f, t0, t1, y, h0, nacc, nrej, unit, tol)
    interface
      subroutine f(t, y, dy)
        use rkf_kinds
        real(wp), intent(in) :: t, y(:)
        real(wp), intent(out) :: dy(:)
      end subroutine f
    end interface
    real(wp), intent(in) :: t0, t1, h0
    real(wp), intent(inout) :: y(:)
    integer, intent(out) :: nacc, nrej
    integer, intent(in) :: unit
    real(wp), intent(in), optional :: tol
    real(wp) :: k1(size(y)), k2(size(y)), k3(size(y)), k4(size(y)), k5(size(y)), k6(size(y))
    real(wp) :: y4(size(y)), y5(size(y)), t, h, err, eps, fac
    eps = 1.0e-6_wp
    if (present(tol)) eps = tol
    t = t0; h = h0; nacc = 0; nrej = 0
    write (unit) t, y
    do while (t < t1)
      if (t + h > t1) h = t1 - t
      call f(t, y, k1)
      call f(t + h/4, y + h*k1/4, k2)
      call f(t + 3*h/8, y + h*(3*k1 + 9*k2)/32, k3)
      call f(t + 12*h/13, y + h*(1932*k1 - 7200*k2 + 7296*k3)/2197, k4)
      call f(t + h, y + h*(439*k1/216 - 8*k2 + 3680*k3/513 - 845*k4/4104), k5)
      call f(t + h/2, y + h*(-8*k1/27 + 2*k2 - 3544*k3/2565 + 1859*k4/4104 - 11*k5/40), k6)
      nfev = nfev + 6
      y4 = y + h*(25*k1/216 + 1408*k3/2565 + 2197*k4/4104 - k5/5)
      y5 = y + h*(16*k1/135 + 6656*k3/12825 + 28561*k4/56430 - 9*k5/50 + 2*k6/55)
      err = maxval(abs(y5 - y4))
      if (err <= eps .or. h < 1.0e-10_wp) then
        t = t + h
        y = y5
        nacc = nacc + 1
        write (unit) t, y
      else
        nrej = nrej + 1
      end if
      if (err > 0) then
        fac = 0.84_wp * (eps / err)**0.25_wp
        h = h * min(4.0_wp, max(0.1_wp, fac))
      else
        h = 4 * h
      end if
    end do
  end subroutine rkf45
end module rkf_mod

module models
  use rkf_kinds
  implicit none
  real(wp) :: mu = 1.0_wp
contains
  subroutine decay(t, y, dy)
    real(wp), intent(in) :: t, y(:)
    real(wp), intent(out) :: dy(:)
    dy = -2.0_wp * y + 0.0_wp * t
  end subroutine decay
  subroutine vdpol(t, y, dy)
    real(wp), intent(in) :: t, y(:)
    real(wp), intent(out) :: dy(:)
    dy(1) = y(2)
    dy(2) = mu * (1 - y(1)**2) * y(2) - y(1) + 0 * t
  end subroutine vdpol
end module models

program rkf_driver
  use rkf_mod
  use models
  implicit none
  real(wp) :: y1(1), y2(2), t, yy(2), tlast, ymax
  integer :: na, nr, u, ios, nrec, na2, nr2
  u = 21
  open (u, status='scratch', form='unformatted', action='readwrite')
  y1 = 1
  call rkf45(decay, 0.0_wp, 3.0_wp, y1, 0.1_wp, na, nr, u, tol=1.0e-9_wp)
  write (*, '(a,2i4)') 'decay  acc/rej', na, nr
  write (*, '(a,l2)') 'decay within 1e-7', abs(y1(1) - exp(-6.0_wp)) < 1.0e-7_wp
  rewind (u)
  nrec = 0; tlast = -1
  do
    read (u, iostat=ios) t, y1
    if (ios /= 0) exit
    nrec = nrec + 1
    if (t <= tlast) write (*, '(a)') 'time not increasing'
    tlast = t
  end do
  write (*, '(a,i4,a,l2,a,f6.3)') 'records', nrec, ' eof', ios < 0, ' last t', tlast
  close (u)
  open (u, status='scratch', form='unformatted')
  y2 = (/ 2.0_wp, 0.0_wp /)
  mu = 1.0_wp
  nfev = 0
  call rkf45(vdpol, 0.0_wp, 10.0_wp, y2, 0.01_wp, na, nr, u)
  write (*, '(a,l2,a,l2)') 'vdp steps > 20', na > 20, ' fevs = 6*(acc+rej)', nfev == 6*(na+nr)
  write (*, '(a,2f9.4)') 'vdp end', y2
  y2 = (/ 2.0_wp, 0.0_wp /)
  call rkf45(vdpol, 0.0_wp, 10.0_wp, y2, 0.01_wp, na2, nr2, u, 1.0e-10_wp)
  write (*, '(a,l2)') 'tighter tol more steps', na2 > na
  write (*, '(a,2f9.4)') 'vdp end', y2
  rewind (u)
  ymax = 0; nrec = 0
  do
    read (u, iostat=ios) t, yy
    if (ios /= 0) exit
    nrec = nrec + 1
    ymax = max(ymax, abs(yy(1)))
  end do
  write (*, '(a,l2,a,f7.4)') 'records match', nrec == na + na2 + 2, ' max |x|', ymax
  close (u)
end program rkf_driver
