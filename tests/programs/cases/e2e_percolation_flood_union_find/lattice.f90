! Site percolation on a square lattice: a generator of its own, cluster
! labels by recursive flood fill and by union-find, spanning tests.
module lattice
  implicit none
  private
  integer, parameter, public :: i8 = selected_int_kind(18)
  integer(i8), save :: state = 12345_i8
  public :: seed, uniform, fill_sites, flood_labels, union_labels, spans, sizes_of
contains
  subroutine seed(s)
    integer, intent(in) :: s
    state = int(s, i8)
  end subroutine seed
  ! A 31-bit multiplicative congruential generator (Park and Miller).
  real function uniform()
    state = mod(16807_i8 * state, 2147483647_i8)
    uniform = real(state) / 2147483647.0
  end function uniform
  subroutine fill_sites(open_site, p)
    logical, intent(out) :: open_site(:, :)
    real, intent(in) :: p
    integer :: i, j
    do j = 1, size(open_site, 2)
      do i = 1, size(open_site, 1)
        open_site(i, j) = uniform() < p
      end do
    end do
  end subroutine fill_sites
  subroutine flood_labels(open_site, label, nclusters)
    logical, intent(in) :: open_site(:, :)
    integer, intent(out) :: label(:, :)
    integer, intent(out) :: nclusters
    integer :: i, j
    label = 0
    nclusters = 0
    do j = 1, size(label, 2)
      do i = 1, size(label, 1)
        if (open_site(i, j) .and. label(i, j) == 0) then
          nclusters = nclusters + 1
          call visit(i, j)
        end if
      end do
    end do
  contains
    recursive subroutine visit(i, j)
      integer, intent(in) :: i, j
      if (i < 1 .or. j < 1 .or. i > size(label, 1) .or. j > size(label, 2)) return
      if (.not. open_site(i, j) .or. label(i, j) /= 0) return
      label(i, j) = nclusters
      call visit(i + 1, j)
      call visit(i - 1, j)
      call visit(i, j + 1)
      call visit(i, j - 1)
    end subroutine visit
  end subroutine flood_labels
  subroutine union_labels(open_site, label, nclusters)
    logical, intent(in) :: open_site(:, :)
    integer, intent(out) :: label(:, :)
    integer, intent(out) :: nclusters
    integer :: parent(size(open_site)), nr, i, j, k, r, remap(size(open_site))
    nr = size(open_site, 1)
    parent = (/ (k, k = 1, size(parent)) /)
    do j = 1, size(open_site, 2)
      do i = 1, nr
        if (.not. open_site(i, j)) cycle
        k = i + (j - 1) * nr
        if (i > 1) then
          if (open_site(i - 1, j)) call join(k, k - 1)
        end if
        if (j > 1) then
          if (open_site(i, j - 1)) call join(k, k - nr)
        end if
      end do
    end do
    remap = 0
    nclusters = 0
    label = 0
    ! number the roots in the order a column-major scan meets them
    do j = 1, size(open_site, 2)
      do i = 1, nr
        if (.not. open_site(i, j)) cycle
        r = root(i + (j - 1) * nr)
        if (remap(r) == 0) then
          nclusters = nclusters + 1
          remap(r) = nclusters
        end if
        label(i, j) = remap(r)
      end do
    end do
  contains
    integer function root(k0)
      integer, intent(in) :: k0
      integer :: k
      k = k0
      do while (parent(k) /= k)
        parent(k) = parent(parent(k))
        k = parent(k)
      end do
      root = k
    end function root
    subroutine join(a, b)
      integer, intent(in) :: a, b
      integer :: ra, rb
      ra = root(a)
      rb = root(b)
      if (ra /= rb) parent(max(ra, rb)) = min(ra, rb)
    end subroutine join
  end subroutine union_labels
  ! Does some cluster touch both the first and the last row?
  logical function spans(label)
    integer, intent(in) :: label(:, :)
    integer :: c
    spans = .false.
    do c = 1, maxval(label)
      if (any(label(1, :) == c) .and. any(label(size(label, 1), :) == c)) then
        spans = .true.
        return
      end if
    end do
  end function spans
  function sizes_of(label, n) result(s)
    integer, intent(in) :: label(:, :), n
    integer :: s(n)
    integer :: c
    do c = 1, n
      s(c) = count(label == c)
    end do
  end function sizes_of
end module lattice
