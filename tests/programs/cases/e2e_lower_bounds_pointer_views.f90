module lb_mod
  implicit none
contains
  subroutine show(a)
    real(8), intent(in) :: a(:)
    print '(a,2i4,i4)', 'assumed ', lbound(a), ubound(a), maxloc(a)
  end subroutine show
  subroutine show_lb(a)
    real(8), intent(in) :: a(-5:)
    print '(a,2i4,i4)', 'lb -5 ', lbound(a), ubound(a), maxloc(a)
  end subroutine show_lb
  subroutine show_explicit(a, lo, hi)
    integer, intent(in) :: lo, hi
    real(8), intent(in) :: a(lo:hi)
    print '(a,2i4,f8.2)', 'explicit ', lbound(a), ubound(a), a(lo)
  end subroutine show_explicit
  recursive integer function bsearch(a, v, lo, hi) result(k)
    real(8), intent(in) :: a(-10:)
    real(8), intent(in) :: v
    integer, intent(in) :: lo, hi
    integer :: m
    if (lo > hi) then
       k = -99
       return
    end if
    m = lo + (hi - lo) / 2
    if (a(m) == v) then
       k = m
    else if (a(m) < v) then
       k = bsearch(a, v, m + 1, hi)
    else
       k = bsearch(a, v, lo, m - 1)
    end if
  end function bsearch
end module lb_mod
program lower_bound_views
  use lb_mod
  implicit none
  real(8), target :: x(-3:5)
  real(8), pointer :: p(:), q(:, :)
  real(8), allocatable :: y(:), g(:, :)
  real(8), target :: t2(0:2, -1:1)
  integer :: i
  x = (/ (dble(i * i) - 2d0 * i, i = -3, 5) /)
  p => x
  print '(a,2i4)', 'p => x ', lbound(p), ubound(p)
  p => x(-1:4)
  print '(a,2i4)', 'p => x(-1:4) ', lbound(p), ubound(p)
  print '(a,f8.2)', 'p(1) ', p(1)
  call show(x)
  call show_lb(x)
  call show_lb(x(0:5:2))
  call show_explicit(x, -3, 5)
  call show_explicit(x(1:), 10, 14)
  allocate (y(-10:9))
  y = (/ (dble(3 * i), i = -10, 9) /)
  print '(a,3i5)', 'found ', bsearch(y, 9d0, -10, 9), bsearch(y, -30d0, -10, 9), bsearch(y, 10d0, -10, 9)
  print '(a,i5)', 'found section ', bsearch(y(0:), 12d0, -10, -1)
  print '(a,2i4)', 'maxloc y ', maxloc(y), lbound(y(-2:))
  allocate (g(-1:1, 2:4))
  g = reshape((/ (dble(i), i = 1, 9) /), (/ 3, 3 /))
  print '(a,4i4)', 'g bounds ', lbound(g), ubound(g)
  print '(a,3f6.1)', 'g row ', g(0, :)
  print '(a,2i4)', 'minloc g ', minloc(g, mask=g > 4d0)
  t2 = g
  q => t2
  print '(a,4i4)', 'q bounds ', lbound(q), ubound(q)
  q => t2(1:, :)
  print '(a,4i4)', 'q section bounds ', lbound(q), ubound(q)
  print '(a,2i4)', 'size/shape ', shape(q)
  print '(a,i4)', 'lbound dim ', lbound(t2, dim=2)
  print '(a,2i4)', 'lbound expr ', lbound(t2 + 1d0)
end program lower_bound_views
