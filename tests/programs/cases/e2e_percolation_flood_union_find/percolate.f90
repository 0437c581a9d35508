program percolate
  use lattice
  implicit none
  integer, parameter :: n = 24, trials = 20
  logical :: site(n, n)
  integer :: a(n, n), b(n, n), na, nb, t, k, nspan, big
  integer, allocatable :: sz(:)
  real :: p, frac
  character(len=n) :: row
  integer :: i

  call seed(2024)
  call fill_sites(site, 0.55)
  call flood_labels(site, a, na)
  call union_labels(site, b, nb)
  write (*, '(a, i4, a, i4, a, l2)') 'flood', na, '  union', nb, '  same labels', all(a == b)
  allocate (sz(na))
  sz = sizes_of(a, na)
  big = maxloc(sz, 1)
  write (*, '(a, i4, a, i4, a, i4)') 'largest cluster', big, ' size', sz(big), ' singletons', count(sz == 1)
  write (*, '(a, f7.4, a, l2)') 'open fraction', count(site) / real(n * n), ' spans', spans(a)
  do i = 1, 8
    do k = 1, n
      if (a(i, k) == big) then
        row(k:k) = '#'
      else if (site(i, k)) then
        row(k:k) = '+'
      else
        row(k:k) = '.'
      end if
    end do
    write (*, '(a)') row
  end do
  write (*, '(a, 8i4)') 'columns open', count(site(:, 1:8), dim=1)
  write (*, '(a, 8l2)') 'rows all closed', (.not. any(site(i, :)), i = 1, 8)

  do k = 0, 6
    p = 0.45 + 0.05 * k
    nspan = 0
    frac = 0
    do t = 1, trials
      call fill_sites(site, p)
      call union_labels(site, b, nb)
      if (spans(b)) nspan = nspan + 1
      if (nb > 0) frac = frac + maxval(sizes_of(b, nb)) / real(n * n)
    end do
    write (*, '(a, f5.2, a, f6.2, a, f7.4)') 'p', p, '  spanning', nspan / real(trials), '  largest', frac / trials
  end do
end program percolate
