program array_intrinsics_tour
  implicit none
  integer :: a(3, 4), b(3, 4), c(2, 3, 4), i, j, k, d
  integer :: s(4), sh(3)
  real(8) :: x(5, 3), colmax(3), rowsum(5)
  logical :: m(3, 4)
  integer, allocatable :: packed(:)
  character(len=4) :: words(5), sorted(5)

  a = reshape((/ (i * i - 6 * i, i = 1, 12) /), (/ 3, 4 /))
  call show('a', a)
  write (*, '(a, 4i5)') 'sum dim 1  ', sum(a, dim=1)
  write (*, '(a, 3i5)') 'sum dim 2  ', sum(a, dim=2)
  write (*, '(a, 4i5)') 'prod dim 1 ', product(a, dim=1, mask=a /= 0)
  do d = 1, 2
    write (*, '(a, i1, a, 4i5)') 'maxval dim ', d, ' ', maxval(a, dim=d)
    write (*, '(a, i1, a, 4i5)') 'minloc dim ', d, ' ', minloc(a, dim=d)
  end do
  write (*, '(a, 2i4)') 'minloc all ', minloc(a)
  write (*, '(a, 2i4)') 'maxloc masked ', maxloc(a, mask=a < 0)
  write (*, '(a, 4l2)') 'any dim 1 ', any(a > 10, dim=1)
  write (*, '(a, 3i3)') 'count dim 2 ', count(a < 0, dim=2)

  b = cshift(a, shift=1, dim=1)
  call show('cshift 1 dim 1', b)
  b = cshift(a, shift=-1, dim=2)
  call show('cshift -1 dim 2', b)
  sh = (/ 1, 2, 3 /)
  b = cshift(a, shift=sh, dim=2)
  call show('cshift by row', b)
  b = eoshift(a, shift=2, dim=2)
  call show('eoshift 2 dim 2', b)
  b = eoshift(a, shift=-1, boundary=99, dim=1)
  call show('eoshift -1 b=99', b)
  b = eoshift(a, shift=(/ 1, -1, 0 /), boundary=(/ 7, 8, 9 /), dim=2)
  call show('eoshift arrays', b)

  m = mod(a, 2) == 0
  allocate(packed(count(m)))
  packed = pack(a, m)
  write (*, '(a, 12i5)') 'pack even ', packed
  b = unpack(packed * 10, m, -1)
  call show('unpack', b)
  b = unpack(packed, m, a)
  write (*, '(a, l1)') 'unpack into a gives a: ', all(b == a)
  write (*, '(a, 6i4)') 'pack with vector ', pack(a(1, :), a(1, :) < 0, (/ 1, 2, 3, 4, 5, 6 /))

  c = spread(a(1:2, :), dim=2, ncopies=3)
  write (*, '(a, 3i3)') 'spread shape ', shape(c)
  write (*, '(a, l1)') 'spread copies: ', all(c(:, 2, :) == a(1:2, :)) .and. all(c(:, 3, :) == c(:, 1, :))
  s = sum(sum(c, dim=1), dim=1)
  write (*, '(a, 4i5)') 'nested sums ', s
  write (*, '(a, 6i5)') 'spread dim 1 ', spread((/ 1, 2, 3 /), 1, 2)
  write (*, '(a, 3i5)') 'sum of rank 3 dim 3', sum(c(1, :, :), dim=2)

  forall (i = 1:5, j = 1:3) x(i, j) = real((i - 3) * j, 8) / 2.0d0
  colmax = maxval(abs(x), dim=1)
  rowsum = sum(x, dim=2)
  write (*, '(a, 3f6.2)') 'col max abs ', colmax
  write (*, '(a, 5f6.2)') 'row sums ', rowsum
  write (*, '(a, 2i3)') 'maxloc x ', maxloc(x)
  write (*, '(a, 3i3)') 'minloc x dim 1 ', minloc(x, dim=1)
  write (*, '(a, f8.3)') 'dot of reversed ', dot_product(x(5:1:-1, 1), x(:, 3))

  words = (/ 'pear', 'fig ', 'kiwi', 'date', 'lime' /)
  sorted = words
  call sort_words(sorted)
  write (*, '(a, 5(1x, a))') 'sorted', sorted
  write (*, '(a, 5(1x, a))') 'shifted', cshift(sorted, 2)
  write (*, '(a, 5(1x, a))') 'eoshifted', eoshift(words, -2, 'none')
  write (*, '(a, i2)') 'longest first index ', maxloc(len_trim(words), dim=1)
  k = 0
  do i = 1, 5
    if (any(words(i)(1:1) == (/ 'f', 'k', 'l' /))) k = k + 1
  end do
  write (*, '(a, i2)') 'starting with f, k or l: ', k
contains
  subroutine show(title, v)
    character(len=*), intent(in) :: title
    integer, intent(in) :: v(:, :)
    integer :: r
    write (*, '(a)') title
    do r = 1, size(v, 1)
      write (*, '(4x, 10i5)') v(r, :)
    end do
  end subroutine show

  subroutine sort_words(w)
    character(len=*), intent(inout) :: w(:)
    integer :: i, loc(1)
    character(len=len(w)) :: t
    do i = 1, size(w) - 1
      loc = minloc(len_trim(w(i:)) * 0 + ichar(w(i:)(1:1)))
      t = w(i)
      w(i) = w(i - 1 + loc(1))
      w(i - 1 + loc(1)) = t
    end do
  end subroutine sort_words
end program array_intrinsics_tour
