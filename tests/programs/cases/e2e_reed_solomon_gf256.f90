module gf256
  implicit none
  private
  public :: gf_init, gf_mul, gf_div, gf_pow, poly_eval, rs_generator, rs_encode, &
            rs_syndromes, rs_correct, exp_t, log_t
  integer, save :: exp_t(0:511), log_t(0:255)
contains
  subroutine gf_init()
    integer :: i, x
    x = 1
    do i = 0, 254
      exp_t(i) = x
      log_t(x) = i
      x = ishft(x, 1)
      if (btest(x, 8)) x = ieor(x, 285)     ! x**8 + x**4 + x**3 + x**2 + 1
    end do
    exp_t(255:509) = exp_t(0:254)
    exp_t(510:511) = exp_t(0:1)
    log_t(0) = -1
  end subroutine gf_init

  elemental integer function gf_mul(a, b)
    integer, intent(in) :: a, b
    if (a == 0 .or. b == 0) then
      gf_mul = 0
    else
      gf_mul = exp_t(log_t(a) + log_t(b))
    end if
  end function gf_mul

  elemental integer function gf_div(a, b)
    integer, intent(in) :: a, b
    if (a == 0) then
      gf_div = 0
    else
      gf_div = exp_t(modulo(log_t(a) - log_t(b), 255))
    end if
  end function gf_div

  elemental integer function gf_pow(a, n)
    integer, intent(in) :: a, n
    if (a == 0) then
      gf_pow = 0
    else
      gf_pow = exp_t(modulo(log_t(a) * n, 255))
    end if
  end function gf_pow

  ! coefficients from the highest power down
  integer function poly_eval(p, x)
    integer, intent(in) :: p(:), x
    integer :: i
    poly_eval = p(1)
    do i = 2, size(p)
      poly_eval = ieor(gf_mul(poly_eval, x), p(i))
    end do
  end function poly_eval

  function poly_mul(p, q) result(r)
    integer, intent(in) :: p(:), q(:)
    integer :: r(size(p) + size(q) - 1)
    integer :: j
    r = 0
    do j = 1, size(q)
      r(j:j + size(p) - 1) = ieor(r(j:j + size(p) - 1), gf_mul(p, q(j)))
    end do
  end function poly_mul

  function rs_generator(nsym) result(g)
    integer, intent(in) :: nsym
    integer :: g(nsym + 1)
    integer :: i
    g = 0
    g(1) = 1
    do i = 0, nsym - 1
      g(1:i + 2) = poly_mul(g(1:i + 1), (/ 1, exp_t(i) /))
    end do
  end function rs_generator

  function rs_encode(msg, nsym) result(code)
    integer, intent(in) :: msg(:), nsym
    integer :: code(size(msg) + nsym)
    integer :: g(nsym + 1), i, coef
    g = rs_generator(nsym)
    code = 0
    code(1:size(msg)) = msg
    do i = 1, size(msg)
      coef = code(i)
      if (coef /= 0) code(i + 1:i + nsym) = ieor(code(i + 1:i + nsym), gf_mul(g(2:), coef))
    end do
    code(1:size(msg)) = msg
  end function rs_encode

  function rs_syndromes(code, nsym) result(s)
    integer, intent(in) :: code(:), nsym
    integer :: s(nsym)
    integer :: i
    do i = 1, nsym
      s(i) = poly_eval(code, exp_t(i - 1))
    end do
  end function rs_syndromes

  ! Berlekamp-Massey, Chien search and Forney; nfixed < 0 when it cannot correct
  subroutine rs_correct(code, nsym, nfixed)
    integer, intent(inout) :: code(:)
    integer, intent(in) :: nsym
    integer, intent(out) :: nfixed
    integer :: s(nsym), lam(nsym + 1), old(nsym + 1), tmp(nsym + 1), omega(nsym)
    integer :: n, i, j, k, l, delta, pos(nsym), xinv, num, den, x
    n = size(code)
    s = rs_syndromes(code, nsym)
    nfixed = 0
    if (all(s == 0)) return
    lam = 0; lam(1) = 1
    old = 0; old(1) = 1
    l = 0
    do k = 1, nsym
      ! lam is stored lowest power first here
      delta = s(k)
      do j = 1, l
        delta = ieor(delta, gf_mul(lam(j + 1), s(k - j)))
      end do
      old = eoshift(old, -1)
      if (delta /= 0) then
        if (2 * l < k) then
          tmp = lam
          lam = ieor(lam, gf_mul(delta, old))
          old = gf_div(tmp, delta)
          l = k - l
        else
          lam = ieor(lam, gf_mul(delta, old))
        end if
      end if
    end do
    ! error evaluator omega = s * lam mod x**nsym (lowest power first)
    omega = 0
    do i = 1, nsym
      do j = 1, min(i, l + 1)
        omega(i) = ieor(omega(i), gf_mul(s(i - j + 1), lam(j)))
      end do
    end do
    ! Chien search over positions; position p (1..n) has locator x = alpha**(n-p)
    do i = 1, n
      x = exp_t(n - i)
      xinv = gf_div(1, x)
      num = 0
      do j = l + 1, 1, -1
        num = ieor(gf_mul(num, xinv), lam(j))
      end do
      if (num == 0) then
        nfixed = nfixed + 1
        if (nfixed > nsym) exit
        pos(nfixed) = i
        ! Forney with first consecutive root alpha**0: e = x * omega(xinv) / lam'(xinv)
        num = 0
        do j = nsym, 1, -1
          num = ieor(gf_mul(num, xinv), omega(j))
        end do
        den = 0
        do j = 2, l + 1, 2
          den = ieor(den, gf_mul(lam(j), gf_pow(xinv, j - 2)))
        end do
        if (den == 0) then
          nfixed = -1
          return
        end if
        code(i) = ieor(code(i), gf_mul(x, gf_div(num, den)))
      end if
    end do
    if (nfixed /= l .or. any(rs_syndromes(code, nsym) /= 0)) nfixed = -1
  end subroutine rs_correct
end module gf256

program reed_solomon
  use gf256
  implicit none
  character(len=*), parameter :: text = 'Fortran 95 end to end'
  integer, parameter :: nsym = 8
  integer :: msg(len(text)), code(len(text) + nsym), bad(len(text) + nsym)
  integer :: i, nfixed, trial, seed, k, where_(6)
  character(len=len(text)) :: out

  call gf_init()
  write (*, '("exp ",10i4)') exp_t(0:9)
  write (*, '("log ",10i4)') log_t(1:10)
  write (*, '("mul/div ",4i4)') gf_mul(3, 7), gf_div(gf_mul(3, 7), 7), gf_pow(2, 8), gf_mul(255, 255)
  write (*, '("generator ",9i4)') rs_generator(nsym)
  msg = (/ (iachar(text(i:i)), i = 1, len(text)) /)
  code = rs_encode(msg, nsym)
  write (*, '("parity ",8i4)') code(len(text) + 1:)
  write (*, '("clean syndromes zero: ",l1)') all(rs_syndromes(code, nsym) == 0)
  seed = 7
  do trial = 1, 6
    bad = code
    k = min(trial, 5)
    do i = 1, k
      seed = mod(seed * 75 + 74, 65537)
      where_(i) = mod(seed, size(code)) + 1
      bad(where_(i)) = ieor(bad(where_(i)), mod(seed, 255) + 1)
    end do
    call rs_correct(bad, nsym, nfixed)
    do i = 1, len(text)
      out(i:i) = achar(bad(i))
    end do
    if (nfixed >= 0) then
      write (*, '("trial ",i0,": ",i0," hits, fixed ",i0,", ok ",l1,", text ''",a,"''")') trial, &
           count(code /= bad) + nfixed, nfixed, all(bad == code), out
    else
      write (*, '("trial ",i0,": ",i0," hits, cannot correct")') trial, k
    end if
  end do
end program reed_solomon
