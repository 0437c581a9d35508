module seam_carver
  implicit none
  private
  public :: energy_map, find_seam, remove_seam, show, make_image

contains

  function make_image(nr, nc) result(img)
    integer, intent(in) :: nr, nc
    integer :: img(nr, nc)
    integer :: i, j
    forall (i = 1:nr, j = 1:nc) img(i, j) = mod(i * 7 + j * j * 3, 10)
    ! a bright vertical bar and a dark block that seams should avoid or take
    img(:, nc / 2) = 9
    img(2:nr - 1:2, 2) = 0
    where (img(:, nc - 1:nc) > 5) img(:, nc - 1:nc) = 5
  end function make_image

  ! dual-gradient energy with clamped edges
  function energy_map(img) result(e)
    integer, intent(in) :: img(:, :)
    integer :: e(size(img, 1), size(img, 2))
    integer, dimension(size(img, 1), size(img, 2)) :: l, r, u, d
    l = eoshift(img, shift=-1, dim=2)
    r = eoshift(img, shift=1, dim=2)
    u = eoshift(img, shift=-1, dim=1)
    d = eoshift(img, shift=1, dim=1)
    l(:, 1) = img(:, 1); r(:, size(img, 2)) = img(:, size(img, 2))
    u(1, :) = img(1, :); d(size(img, 1), :) = img(size(img, 1), :)
    e = (r - l)**2 + (d - u)**2
  end function energy_map

  subroutine find_seam(e, seam, cost)
    integer, intent(in) :: e(:, :)
    integer, intent(out) :: seam(size(e, 1))
    integer, intent(out) :: cost
    integer :: m(size(e, 1), 0:size(e, 2) + 1)
    integer :: i, j, nr, nc, lo, k(1)
    nr = size(e, 1); nc = size(e, 2)
    m = huge(0) / 2
    m(1, 1:nc) = e(1, :)
    do i = 2, nr
      do j = 1, nc
        m(i, j) = e(i, j) + minval(m(i - 1, j - 1:j + 1))
      end do
    end do
    k = minloc(m(nr, 1:nc))
    seam(nr) = k(1)
    cost = m(nr, seam(nr))
    do i = nr - 1, 1, -1
      lo = seam(i + 1) - 1
      k = minloc(m(i, lo:lo + 2))
      seam(i) = lo + k(1) - 1
    end do
  end subroutine find_seam

  subroutine remove_seam(img, seam, nc)
    integer, intent(inout) :: img(:, :)
    integer, intent(in) :: seam(:)
    integer, intent(inout) :: nc
    integer :: i
    logical :: keep(nc)
    do i = 1, size(img, 1)
      keep = .true.
      keep(seam(i)) = .false.
      img(i, 1:nc - 1) = pack(img(i, 1:nc), keep)
      img(i, nc) = -1
    end do
    nc = nc - 1
  end subroutine remove_seam

  subroutine show(img, nc, seam)
    integer, intent(in) :: img(:, :)
    integer, intent(in) :: nc
    integer, intent(in), optional :: seam(:)
    character(len=size(img, 2)) :: row
    integer :: i, j
    do i = 1, size(img, 1)
      row = ' '
      do j = 1, nc
        row(j:j) = achar(iachar('0') + img(i, j))
      end do
      if (present(seam)) row(seam(i):seam(i)) = '*'
      write (*, '(4x,a)') row(1:nc)
    end do
  end subroutine show
end module seam_carver

program carve
  use seam_carver
  implicit none
  integer, parameter :: nr = 8, nc0 = 14
  integer :: img(nr, nc0), e(nr, nc0), seam(nr), cost, nc, pass, total
  integer :: hist(0:9)

  img = make_image(nr, nc0)
  nc = nc0
  call show(img, nc)
  total = 0
  do pass = 1, 5
    e(:, 1:nc) = energy_map(img(:, 1:nc))
    call find_seam(e(:, 1:nc), seam, cost)
    total = total + cost
    write (*, '("pass ",i0,": cost ",i4," seam ",8i3," connected ",l1)') pass, cost, seam, &
         all(abs(seam(2:) - seam(:nr - 1)) <= 1)
    if (pass == 1) call show(img, nc, seam)
    call remove_seam(img, seam, nc)
  end do
  write (*, '("total cost ",i0,", width now ",i0)') total, nc
  call show(img, nc)
  hist = 0
  hist = hist + count(spread((/ (pass, pass = 0, 9) /), 2, nr * nc) == &
       spread(reshape(img(:, 1:nc), (/ nr * nc /)), 1, 10), dim=2)
  write (*, '("histogram ",10i3)') hist
  write (*, '("dropped columns marked ",l1)') all(img(:, nc + 1:) == -1)
  e(:, 1:nc) = energy_map(img(:, 1:nc))
  write (*, '("energy max ",i0," at ",2i3)') maxval(e(:, 1:nc)), maxloc(e(:, 1:nc))
  write (*, '("row energy sums ",8i4)') sum(e(:, 1:nc), dim=2)
end program carve
