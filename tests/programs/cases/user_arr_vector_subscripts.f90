! Vector subscripts (gathers, scatters, row permutations), arrays with
! lower bounds from the input, overlapping assignments that need a copy,
! and assumed-shape dummies of such arrays.
module ua_vs_mod
  implicit none
contains
  subroutine report(v, tag)
    real(8), intent(in) :: v(:)
    character(len=*), intent(in) :: tag
    print '(a,a,2i4,f14.6)', tag, ' bounds/sum ', lbound(v), ubound(v), sum(v)
  end subroutine report

  function gather_sum(a, idx) result(s)
    real(8), intent(in) :: a(:,:)
    integer, intent(in) :: idx(:)
    real(8) :: s
    s = sum(a(idx, idx))
  end function gather_sum
end module ua_vs_mod

program ua_vector_subscripts
  use ua_vs_mod
  implicit none
  integer :: lo, hi, n, i, j
  real(8), allocatable :: u(:), g(:,:), h(:,:)
  integer, allocatable :: perm(:), inv(:), idx(:)

  read (*,*) lo, hi
  n = hi - lo + 1
  allocate (u(lo:hi), g(lo:hi, -1:n-2), h(n, n), perm(n), inv(n))
  u = (/ (real(i, 8) ** 2, i = lo, hi) /)
  print '(a,2i4,a,2i4)', 'bounds ', lbound(u), ubound(u), ' g ', lbound(g, 2), ubound(g, 2)
  call report(u, 'u')
  call report(u(hi:lo:-2), 'u rev')
  ! overlapping assignments
  u(lo+1:hi) = u(lo:hi-1) + 1.0d0
  print '(6f9.1)', u
  u(lo:hi-2) = u(lo+1:hi-1) + u(lo+2:hi)
  print '(6f9.1)', u
  ! a permutation (5 and n have no common factor)
  perm = (/ (mod(5*i, n) + 1, i = 1, n) /)
  if (any(perm <= 0)) stop 'bad perm'
  inv(perm) = (/ (i, i = 1, n) /)
  print '(12i4)', perm
  print '(12i4)', inv
  print '(a,l2)', 'inverse ok ', all(perm(inv) == (/ (i, i = 1, n) /))
  forall (i = 1:n, j = 1:n) h(i,j) = real(10*i + j, 8)
  h = h(perm, :)
  print '(6f7.0)', h(:, 1)
  h(perm, :) = h
  print '(a,l2)', 'rows restored ', all(h(:, 1) == (/ (real(10*i + 1, 8), i = 1, n) /))
  h(:, perm) = h(:, n:1:-1)
  print '(6f7.0)', h(1, :)
  ! gather of a 2-D section by one index vector
  allocate (idx(3))
  idx = (/ n, 1, (n+1)/2 /)
  print '(a,f12.2)', 'gather sum ', gather_sum(h, idx)
  print '(3f8.0)', h(idx, idx(3))
  ! non-default bounds in 2-D and a whole-array operation on them
  forall (i = lo:hi, j = -1:n-2) g(i,j) = real(i - j, 8)
  print '(a,f12.2,a,2i4)', 'g sum ', sum(g), ' maxloc ', maxloc(g)
  g(lo:hi, -1) = g(hi:lo:-1, n-2)
  print '(6f7.1)', g(:, -1)
  call report(g(lo, :), 'g row')
  call report(g(:, 0), 'g col')
  ! scatter-add by a loop over a vector subscript with repeats
  u = 0.0d0
  do i = 1, 20
    j = lo + mod(i * 7, n)
    u(j) = u(j) + real(i, 8)
  end do
  print '(6f7.1)', u
  print '(a,i4,i4)', 'minloc/maxloc ', minloc(u), maxloc(u)
end program ua_vector_subscripts
