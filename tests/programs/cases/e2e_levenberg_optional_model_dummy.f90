module fit_m
  implicit none
  integer, parameter :: wp = kind(1.0d0)
contains
  subroutine least_squares(x, y, p, model, weights, chi2, niter, verbose)
    real(wp), intent(in) :: x(:), y(:)
    real(wp), intent(inout) :: p(:)
    interface
      function model(x, p) result(y)
        integer, parameter :: k = kind(1.0d0)
        real(k), intent(in) :: x, p(:)
        real(k) :: y
      end function model
    end interface
    optional :: model
    real(wp), intent(in), optional :: weights(:)
    real(wp), intent(out) :: chi2
    integer, intent(out), optional :: niter
    logical, intent(in), optional :: verbose
    real(wp) :: w(size(x)), jac(size(x), size(p)), r(size(x)), jtj(size(p), size(p)), g(size(p))
    real(wp) :: dp(size(p)), pt(size(p)), lam, chi_new
    integer :: it, i, j
    w = 1.0_wp
    if (present(weights)) w = weights
    lam = 1.0e-3_wp
    chi2 = chi_sq(p)
    do it = 1, 100
      do i = 1, size(x)
        r(i) = y(i) - eval(x(i), p)
        do j = 1, size(p)
          pt = p
          pt(j) = pt(j) + 1.0e-7_wp
          jac(i, j) = (eval(x(i), pt) - eval(x(i), p))/1.0e-7_wp
        end do
      end do
      jtj = matmul(transpose(jac), spread(w, 2, size(p))*jac)
      g = matmul(transpose(jac), w*r)
      do j = 1, size(p)
        jtj(j, j) = jtj(j, j)*(1.0_wp + lam)
      end do
      call solve(jtj, g, dp)
      chi_new = chi_sq(p + dp)
      if (chi_new < chi2) then
        p = p + dp
        lam = lam/10.0_wp
        if (abs(chi2 - chi_new) < 1.0e-14_wp*max(1.0_wp, chi2)) then
          chi2 = chi_new
          exit
        end if
        chi2 = chi_new
      else
        lam = lam*10.0_wp
        if (lam > 1.0e6_wp) exit
      end if
    end do
    if (present(niter)) niter = it
    if (present(verbose)) then
      if (verbose) write (*, '(a, l2)') '  used model argument:', present(model)
    end if
  contains
    real(wp) function eval(xv, pv)
      real(wp), intent(in) :: xv, pv(:)
      if (present(model)) then
        eval = model(xv, pv)
      else
        eval = pv(1) + pv(2)*xv
      end if
    end function eval
    real(wp) function chi_sq(pv)
      real(wp), intent(in) :: pv(:)
      integer :: k
      chi_sq = 0.0_wp
      do k = 1, size(x)
        chi_sq = chi_sq + w(k)*(y(k) - eval(x(k), pv))**2
      end do
    end function chi_sq
  end subroutine least_squares

  subroutine solve(a, b, x)
    real(wp), intent(in) :: a(:, :), b(:)
    real(wp), intent(out) :: x(:)
    real(wp) :: m(size(b), size(b)), v(size(b))
    integer :: i, k
    m = a; v = b
    do k = 1, size(b)
      do i = k + 1, size(b)
        v(i) = v(i) - m(i, k)/m(k, k)*v(k)
        m(i, :) = m(i, :) - m(i, k)/m(k, k)*m(k, :)
      end do
    end do
    do i = size(b), 1, -1
      x(i) = (v(i) - sum(m(i, i+1:)*x(i+1:)))/m(i, i)
    end do
  end subroutine solve

  subroutine fit_wrapper(x, y, p, chi2, model, weights)
    real(wp), intent(in) :: x(:), y(:)
    real(wp), intent(inout) :: p(:)
    real(wp), intent(out) :: chi2
    interface
      function model(x, p) result(y)
        integer, parameter :: k = kind(1.0d0)
        real(k), intent(in) :: x, p(:)
        real(k) :: y
      end function model
    end interface
    optional :: model
    real(wp), intent(in), optional :: weights(:)
    call least_squares(x, y, p, model, weights, chi2, verbose=.true.)
  end subroutine fit_wrapper
end module fit_m

function expmodel(x, p) result(y)
  implicit none
  integer, parameter :: wp = kind(1.0d0)
  real(wp), intent(in) :: x, p(:)
  real(wp) :: y
  y = p(1)*exp(-p(2)*x) + p(3)
end function expmodel

program fitting
  use fit_m
  implicit none
  interface
    function expmodel(x, p) result(y)
      integer, parameter :: k = kind(1.0d0)
      real(k), intent(in) :: x, p(:)
      real(k) :: y
    end function expmodel
  end interface
  real(wp) :: x(20), y(20), p2(2), p3(3), chi2, w(20)
  integer :: i, it
  x = (/ (0.25_wp*i, i = 0, 19) /)
  y = 3.0_wp*exp(-0.7_wp*x) + 0.5_wp + 0.01_wp*sin(17.0_wp*x)
  p3 = (/ 1.0_wp, 1.0_wp, 0.0_wp /)
  call least_squares(x, y, p3, expmodel, chi2=chi2, niter=it)
  write (*, '(a, 3f10.5, l3, l3)') 'exp fit:', p3, chi2 < 1.0e-3_wp, it < 100
  p2 = 0.0_wp
  call least_squares(x, 2.0_wp - 0.5_wp*x, p2, chi2=chi2)
  write (*, '(a, 2f10.5, l3)') 'line fit:', p2, chi2 < 1.0e-12_wp
  w = 1.0_wp
  w(1:5) = 100.0_wp
  p2 = 0.0_wp
  call fit_wrapper(x, y, p2, chi2, weights=w)
  write (*, '(a, 2f10.5)') 'weighted line:', p2
  p3 = (/ 2.0_wp, 0.5_wp, 1.0_wp /)
  call fit_wrapper(x, y, p3, chi2, expmodel)
  write (*, '(a, 3f10.5)') 'wrapped exp:', p3
end program fitting
