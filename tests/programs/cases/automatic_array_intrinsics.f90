! Automatic arrays given to the library's array functions and intrinsic
! subroutines: INTEGER, REAL and CHARACTER, rank 1 and 2, in an internal
! procedure and in a unit with ENTRY whose entries size them.
program automatic_array_intrinsics
  implicit none
  call numbers(4)
  call matrices(2, 3)
  call letters(3, 2)
  call fill(5)
  call refill(3, 2)
contains
  subroutine numbers(n)
    integer, intent(in) :: n
    integer :: w(n), i, sq(2, 2), sp(2, 2)
    real :: r(n)
    logical :: odd(n)
    do i = 1, n
      w(i) = i * i - 2 * i
      r(i) = 0.5 * i
    end do
    odd = mod(w, 2) /= 0
    print *, sum(w), product(w + 5), maxval(w), minval(w), maxloc(w), minloc(w)
    print *, dot_product(w, w), dot_product(r, r), sum(r), maxval(r)
    print *, pack(w, w > -2), count(odd), any(w > 3)
    print *, cshift(w, 1), eoshift(w, -1)
    sp = spread(w(1:2), 1, 2)
    sq = reshape(w, (/ 2, 2 /))
    print *, sp, sq
    print *, unpack(w, odd, 0)
  end subroutine numbers

  subroutine matrices(m, n)
    integer, intent(in) :: m, n
    real :: a(m, n), b(n, m)
    integer :: k(m, n), i, j
    do j = 1, n
      do i = 1, m
        a(i, j) = i + 10 * j
        k(i, j) = i - j
      end do
    end do
    b = transpose(a)
    print *, b
    print *, matmul(a, b)
    print *, sum(k, dim=1), sum(k, dim=2), maxval(k, dim=1)
    print *, maxloc(k), minloc(a), count(k > -1, dim=2)
    print *, cshift(k, 1, dim=2)
  end subroutine matrices

  subroutine letters(n, m)
    integer, intent(in) :: n, m
    character(len=m) :: c(n), d(n)
    character(len=m) :: g(2, n), h(n, 2), e(n)
    integer :: i
    do i = 1, n
      c(i) = achar(iachar('a') + i - 1) // achar(iachar('A') + i - 1)
    end do
    d = cshift(c, -1)
    print *, d, ' ', pack(c, c /= 'bB'), ' ', eoshift(c, 1, 'zz')
    g = spread(c, 1, 2)
    h = transpose(g)
    e = reshape(c, (/ n /))
    print *, h, ' ', e
  end subroutine letters
end program automatic_array_intrinsics

! A unit with ENTRY: both entries size the automatic array from n.
subroutine fill(n)
  integer, intent(in) :: n
  integer, intent(in) :: q
  real :: u(n)
  u = -1.0
  call random_number(u)
  print *, all(u >= 0.0 .and. u < 1.0), maxval(u) > 0.0, size(u)
  return
entry refill(q, n)
  u = -1.0
  call random_number(u)
  print *, all(u >= 0.0 .and. u < 1.0), sum(u) > 0.0, size(u), q
end subroutine fill
