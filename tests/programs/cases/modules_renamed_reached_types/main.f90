program main
  use m_top, only: poly, segment, v2, show, measure, operator(.dot.), assignment(=), operator(+), &
       sz, cnt, seg_who => whoami, total, pt
  use m_other, only: oth_who => whoami
  use m_base, only: bump, zero_vec, dims
  implicit none
  type(poly) :: p
  type(segment) :: s
  type(v2) :: v, w
  type(pt) :: q
  real :: arr(sz(2)), arr2(dims, sz(3))
  integer :: k(size(sz))
  v = 3
  w = v2(1.0, 2.0)
  print '(f8.3)', v .dot. w
  s = segment(v2(0.0, 0.0), v2(3.0, 4.0))
  call show(v)
  call show(s)
  print '(f8.3)', measure(s)
  p = p + s
  p = p + segment(zero_vec, v2(1.5, 1.5))
  call show(p)
  print '(f8.3)', measure(p)
  print '(3i4)', size(arr), size(arr2), size(k)
  print '(i0)', cnt
  call bump(5)
  print '(i0)', cnt
  call total()
  call seg_who(); call oth_who()
  q = v2(0.5, 0.25)
  w = q
  call show(w)
  print '(f8.3)', q .dot. w
end program main
