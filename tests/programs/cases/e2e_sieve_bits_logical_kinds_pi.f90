module prime_tools
  implicit none
  private
  public :: sieve_logical, sieve_bits, is_set, spigot_pi, lk1, lk2, lk8
  integer, parameter :: lk1 = selected_int_kind(2)   ! logical kinds spelled by byte size
  integer, parameter :: lk2 = 2, lk8 = 8
  integer, parameter :: i8 = selected_int_kind(18)
contains
  subroutine sieve_logical(n, flags)
    integer, intent(in) :: n
    logical(kind=1), intent(out) :: flags(0:n)
    integer :: p
    flags = .true._1
    flags(0:min(1, n)) = .false.
    p = 2
    do while (p * p <= n)
      if (flags(p)) flags(p * p:n:p) = .false._1
      p = p + 1
    end do
  end subroutine sieve_logical

  ! odd numbers only: bit k of the words stands for 2k+1
  subroutine sieve_bits(n, words)
    integer, intent(in) :: n
    integer(i8), intent(out) :: words(0:)
    integer :: k, j, p, kmax
    words = not(0_i8)
    kmax = (n - 1) / 2
    words(0) = ibclr(words(0), 0)          ! 1 is not prime
    k = 1
    do
      p = 2 * k + 1
      if (p * p > n) exit
      if (is_set(words, k)) then
        do j = (p * p - 1) / 2, kmax, p
          words(j / 64) = ibclr(words(j / 64), mod(j, 64))
        end do
      end if
      k = k + 1
    end do
    ! clear the bits past n
    do j = kmax + 1, 64 * size(words) - 1
      words(j / 64) = ibclr(words(j / 64), mod(j, 64))
    end do
  end subroutine sieve_bits

  logical function is_set(words, k)
    integer(i8), intent(in) :: words(0:)
    integer, intent(in) :: k
    is_set = btest(words(k / 64), mod(k, 64))
  end function is_set

  ! Rabinowitz-Wagon spigot; digits returned as characters
  function spigot_pi(ndig) result(s)
    integer, intent(in) :: ndig
    character(len=ndig) :: s
    integer :: a(10 * ndig / 3 + 2), i, j, k, q, x, nines, predigit, pos, length
    length = size(a)
    a = 2
    nines = 0
    predigit = 0
    pos = 0
    do j = 1, ndig + 1
      q = 0
      do i = length, 1, -1
        x = 10 * a(i) + q * i
        a(i) = mod(x, 2 * i - 1)
        q = x / (2 * i - 1)
      end do
      a(1) = mod(q, 10)
      q = q / 10
      if (q == 9) then
        nines = nines + 1
      else if (q == 10) then
        call put(predigit + 1)
        do k = 1, nines
          call put(0)
        end do
        predigit = 0
        nines = 0
      else
        if (j > 1) call put(predigit)
        predigit = q
        do k = 1, nines
          call put(9)
        end do
        nines = 0
      end if
    end do
  contains
    subroutine put(d)
      integer, intent(in) :: d
      if (pos < ndig) then
        pos = pos + 1
        s(pos:pos) = achar(iachar('0') + d)
      end if
    end subroutine put
  end function spigot_pi
end module prime_tools

program primes
  use prime_tools
  implicit none
  integer, parameter :: n = 5000
  logical(kind=1) :: f(0:n)
  logical(kind=lk2) :: twin(0:n)
  logical(kind=lk8) :: agree
  integer(8) :: words(0:(n / 2) / 64)
  integer :: i, np, maxgap, gap_at, last, goldbach(4), evens(4), k
  integer :: pops
  character(len=60) :: pi_text

  call sieve_logical(n, f)
  np = count(f)
  write (*, '("primes <= ",i0,": ",i0,"  kinds ",3i2)') n, np, kind(f), kind(twin), kind(agree)
  write (*, '("first: ",15i4)') pack((/ (i, i = 0, 60) /), f(0:60))
  call sieve_bits(n, words)
  pops = 0
  do i = 0, size(words) - 1
    pops = pops + popcnt_word(words(i))
  end do
  agree = .true._lk8
  do i = 3, n, 2
    agree = agree .and. (is_set(words, (i - 1) / 2) .eqv. logical(f(i), lk8))
  end do
  write (*, '("bit sieve: ",i0," odd primes, agrees ",l1)') pops, agree
  twin = .false.
  twin(0:n - 2) = f(0:n - 2) .and. f(2:n)
  write (*, '("twin pairs: ",i0,"  last ",i0,",",i0)') count(twin), maxval(pack((/ (i, i = 0, n) /), twin)), &
       maxval(pack((/ (i, i = 0, n) /), twin)) + 2
  maxgap = 0; last = 2; gap_at = 0
  do i = 3, n
    if (.not. f(i)) cycle
    if (i - last > maxgap) then
      maxgap = i - last
      gap_at = last
    end if
    last = i
  end do
  write (*, '("largest gap ",i0," after ",i0)') maxgap, gap_at
  evens = (/ 100, 1000, 4096, 5000 /)
  do k = 1, size(evens)
    goldbach(k) = count(f(2:evens(k) / 2) .and. f(evens(k) - 2:evens(k) - evens(k) / 2:-1))
  end do
  write (*, '("goldbach pairs ",4(i0,":",i0,1x))') (evens(k), goldbach(k), k = 1, 4)
  pi_text = spigot_pi(60)
  write (*, '("pi = ",a,".",a)') pi_text(1:1), pi_text(2:)
contains
  integer function popcnt_word(w)
    integer(8), intent(in) :: w
    integer :: b
    popcnt_word = 0
    do b = 0, 63
      if (btest(w, b)) popcnt_word = popcnt_word + 1
    end do
  end function popcnt_word
end program primes
