! Polygons of SEQUENCE points with default initialisation: an elemental
! distance over arrays of structures and CSHIFT of them, a PURE centroid,
! INTENT(OUT) resetting defaults, a CHARACTER result sized by LEN_TRIM,
! an array result sized by a dummy, FORALL with a mask, MERGE and TRANSFER.
module shapes
  implicit none
  type point
    sequence
    real :: x = 0.0, y = 0.0
  end type
  type poly
    integer :: n = 0
    type(point) :: v(8)
    character(len=12) :: tag = 'none'
  end type
contains
  elemental real function dist(p, q)
    type(point), intent(in) :: p, q
    dist = sqrt((p%x - q%x)**2 + (p%y - q%y)**2)
  end function
  pure function centroid(pl) result(c)
    type(poly), intent(in) :: pl
    type(point) :: c
    c%x = sum(pl%v(1:pl%n)%x) / pl%n
    c%y = sum(pl%v(1:pl%n)%y) / pl%n
  end function
  function perimeter(pl) result(s)
    type(poly), intent(in) :: pl
    real :: s
    s = sum(dist(pl%v(1:pl%n), cshift(pl%v(1:pl%n), 1)))
  end function
  subroutine reset(pl)
    type(poly), intent(out) :: pl
  end subroutine
  function make_label(prefix, k) result(lab)
    character(len=*), intent(in) :: prefix
    integer, intent(in) :: k
    character(len=len_trim(prefix) + 4) :: lab
    write(lab, '(a,i4.4)') trim(prefix), k
  end function
  function linspace(a, b, n) result(v)
    real, intent(in) :: a, b
    integer, intent(in) :: n
    real :: v(n)
    integer :: i
    v = (/ (a + (b - a) * (i - 1) / (n - 1), i = 1, n) /)
  end function
end module
program b5
  use shapes
  implicit none
  type(poly) :: sq, tri
  type(point) :: c, pts(4)
  real :: t(5), m(3,3)
  integer :: i, j
  character(len=3) :: yes(2) = (/ 'yes', 'no ' /)
  sq%n = 4
  sq%v(1:4) = (/ point(0.,0.), point(2.,0.), point(2.,2.), point(0.,2.) /)
  sq%tag = 'square'
  c = centroid(sq)
  print '(2f8.3,f8.3,1x,a)', c, perimeter(sq), sq%tag
  tri%n = 3
  tri%v(1:3)%x = (/ 0.0, 3.0, 0.0 /)
  tri%v(1:3)%y = (/ 0.0, 0.0, 4.0 /)
  print '(f8.3)', perimeter(tri)
  call reset(sq)
  print '(i3,1x,a,2f6.2)', sq%n, sq%tag, sq%v(3)
  print '(a,"|",a,"|")', make_label('run ', 7), make_label('x', 12345)
  t = linspace(0.0, 1.0, 5)
  print '(5f7.3)', t
  pts = (/ (point(real(i), real(i*i)), i = 1, 4) /)
  print '(4f8.3)', dist(pts, point(0.0, 0.0))
  forall (i = 1:3, j = 1:3, i /= j) m(i, j) = real(i * 10 + j)
  forall (i = 1:3) m(i, i) = 0.0
  print '(3f6.1)', m
  print '(2a4)', merge(yes(1), yes(2), t(2) > 0.2), merge(yes(1), yes(2), t(2) > 0.3)
  where (m > 20.0) m = m / 10.0
  print '(3f6.1)', transpose(m)
  print *, transfer('ABCD', 0) == transfer((/ 'A', 'B', 'C', 'D' /), 0)
  print *, size(transfer(1.0d0, (/ 0 /))), bit_size(0), len(yes), kind(yes)
end program
