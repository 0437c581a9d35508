module int_kernels
  implicit none
  integer, parameter :: i8 = selected_int_kind(18)
contains
  subroutine prefix(a, p)
    integer, intent(in) :: a(:)
    integer(i8), intent(out) :: p(0:size(a))
    integer :: i
    p(0) = 0
    do i = 1, size(a)
      p(i) = p(i-1) + a(i)
    end do
  end subroutine prefix

  integer function max_subarray(a, lo, hi) result(best)
    integer, intent(in) :: a(:)
    integer, intent(out) :: lo, hi
    integer :: i, cur, start
    best = a(1); cur = 0; start = 1; lo = 1; hi = 1
    do i = 1, size(a)
      if (cur <= 0) then
        cur = a(i); start = i
      else
        cur = cur + a(i)
      end if
      if (cur > best) then
        best = cur; lo = start; hi = i
      end if
    end do
  end function max_subarray

  integer(i8) function collatz_len(n0) result(steps)
    integer(i8), intent(in) :: n0
    integer(i8) :: n
    n = n0
    steps = 0
    do while (n /= 1)
      if (iand(n, 1_i8) == 0) then
        n = n / 2
      else
        n = 3 * n + 1
      end if
      steps = steps + 1
    end do
  end function collatz_len

  subroutine bitrev_perm(a, nbits)
    integer, intent(inout) :: a(0:)
    integer, intent(in) :: nbits
    integer :: i, j, b, t
    do i = 0, size(a) - 1
      j = 0
      do b = 0, nbits - 1
        if (btest(i, b)) j = ibset(j, nbits - 1 - b)
      end do
      if (j > i) then
        t = a(i); a(i) = a(j); a(j) = t
      end if
    end do
  end subroutine bitrev_perm

  subroutine matmul_int(a, b, c)
    integer, intent(in) :: a(:,:), b(:,:)
    integer, intent(out) :: c(:,:)
    integer :: i, j, k
    c = 0
    do j = 1, size(b, 2)
      do k = 1, size(a, 2)
        do i = 1, size(a, 1)
          c(i,j) = c(i,j) + a(i,k) * b(k,j)
        end do
      end do
    end do
  end subroutine matmul_int
end module int_kernels

program integer_kernels
  use int_kernels
  implicit none
  integer, parameter :: n = 64
  integer :: a(n), idx(n), g(n), s(n), i, j, k, lo, hi, best
  integer(i8) :: p(0:n), m, longest, arg
  integer :: ma(5,7), mb(7,4), mc(5,4), mt(4,5)
  integer :: fib(40), w(0:15), ring(10), conv(n), kern(-2:2)
  logical :: sieve(2:500)

  do i = 1, n
    a(i) = mod(i * 37 + 11, 23) - 11
  end do
  call prefix(a, p)
  write(*,'(a,3i8)') 'prefix ends', p(n), p(n/2), minval(p)
  best = max_subarray(a, lo, hi)
  write(*,'(a,3i5,l3)') 'max subarray', best, lo, hi, p(hi) - p(lo-1) == best

  ! gather and scatter through a permutation
  do i = 1, n
    idx(i) = mod(i * 29, n) + 1
  end do
  g = a(idx)
  s = 0
  s(idx) = a
  write(*,'(a,4i6)') 'gather/scatter', sum(g), sum(s), g(1) - a(idx(1)), count(s(idx) == a)

  ! recurrences that carry values across iterations
  fib(1:2) = 1
  do i = 3, 40
    fib(i) = fib(i-1) + fib(i-2)
  end do
  write(*,'(a,2i12)') 'fib', fib(40), fib(39)
  a(3:n) = 0
  do i = 3, n
    a(i) = mod(a(i-2) - 3 * a(i-1) + 7, 1000)
  end do
  write(*,'(a,4i6)') 'recurrence', a(n), a(n-1), sum(a), maxval(a)

  longest = 0; arg = 0
  do m = 1_i8, 3000_i8
    if (collatz_len(m) > longest) then
      longest = collatz_len(m); arg = m
    end if
  end do
  write(*,'(a,2i8)') 'collatz', arg, longest
  write(*,'(a,i6)') 'collatz 2**40+1', collatz_len(2_i8**40 + 1)

  w = (/ (i, i = 0, 15) /)
  call bitrev_perm(w, 4)
  write(*,'(a,16i3)') 'bitrev', w

  sieve = .true.
  do i = 2, 22
    if (sieve(i)) sieve(i*i::i) = .false.
  end do
  write(*,'(a,i4,a,i4)') 'primes', count(sieve), ' last', maxloc(merge(1, 0, sieve), dim=1) + 1
  k = 0
  do i = 500, 2, -1
    if (sieve(i)) then
      k = i
      exit
    end if
  end do
  write(*,'(a,i4)') 'largest prime', k

  forall (i = 1:5, j = 1:7) ma(i,j) = i - 2*j + mod(i*j, 3)
  forall (i = 1:7, j = 1:4) mb(i,j) = mod(i + j, 4) - 1
  call matmul_int(ma, mb, mc)
  write(*,'(a,l2,i6)') 'matmul', all(mc == matmul(ma, mb)), sum(mc)
  mt = transpose(mc)
  write(*,'(a,5i5)') 'row 2 of transpose', mt(2,:)

  ring = (/ (i*i, i = 1, 10) /)
  do k = 1, 3
    j = ring(10)
    do i = 10, 2, -1
      ring(i) = ring(i-1)
    end do
    ring(1) = j
  end do
  write(*,'(a,10i4)') 'ring', ring
  write(*,'(a,l2)') 'cshift agrees', all(ring == cshift((/ (i*i, i = 1, 10) /), -3))

  kern = (/ 1, -2, 3, -2, 1 /)
  do i = 1, n
    a(i) = mod(i*i, 17)
  end do
  conv = 0
  do i = 3, n - 2
    do j = -2, 2
      conv(i) = conv(i) + kern(j) * a(i - j)
    end do
  end do
  write(*,'(a,3i7)') 'convolution', sum(conv), maxval(conv), minloc(conv(3:n-2), dim=1)
  do i = n - 2, 3, -1
    conv(i) = conv(i) - conv(i-1)
  end do
  write(*,'(a,i7)') 'differenced', sum(conv(3:n-2))
end program integer_kernels
