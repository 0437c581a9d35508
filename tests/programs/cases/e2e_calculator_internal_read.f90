! A calculator: recursive descent over a CHARACTER(LEN=*) argument with an
! explicit cursor, numbers read by internal READ, named variables,
! functions of one or two arguments and error codes instead of stops.
module calc
  implicit none
  private
  integer, parameter, public :: dp = kind(1.0d0)
  integer, parameter :: maxvars = 10
  character(len=8), save :: vname(maxvars)
  real(dp), save :: vval(maxvars)
  integer, save :: nvars = 0
  public :: evaluate, set_var
contains
  subroutine set_var(name, v)
    character(len=*), intent(in) :: name
    real(dp), intent(in) :: v
    integer :: k
    do k = 1, nvars
      if (vname(k) == name) then
        vval(k) = v
        return
      end if
    end do
    nvars = nvars + 1
    vname(nvars) = name
    vval(nvars) = v
  end subroutine set_var

  subroutine evaluate(text, v, ierr)
    character(len=*), intent(in) :: text
    real(dp), intent(out) :: v
    integer, intent(out) :: ierr
    integer :: p
    p = 1
    ierr = 0
    v = expr(text, p, ierr)
    if (ierr == 0) then
      call skip(text, p)
      if (p <= len(text)) ierr = 1     ! trailing junk
    end if
  end subroutine evaluate

  subroutine skip(s, p)
    character(len=*), intent(in) :: s
    integer, intent(inout) :: p
    do while (p <= len(s))
      if (s(p:p) /= ' ') exit
      p = p + 1
    end do
  end subroutine skip

  character function peek(s, p)
    character(len=*), intent(in) :: s
    integer, intent(inout) :: p
    call skip(s, p)
    if (p <= len(s)) then
      peek = s(p:p)
    else
      peek = ';'
    end if
  end function peek

  recursive function expr(s, p, ierr) result(v)
    character(len=*), intent(in) :: s
    integer, intent(inout) :: p, ierr
    real(dp) :: v
    character :: c
    v = term(s, p, ierr)
    do while (ierr == 0)
      c = peek(s, p)
      if (c /= '+' .and. c /= '-') exit
      p = p + 1
      if (c == '+') then
        v = v + term(s, p, ierr)
      else
        v = v - term(s, p, ierr)
      end if
    end do
  end function expr

  recursive function term(s, p, ierr) result(v)
    character(len=*), intent(in) :: s
    integer, intent(inout) :: p, ierr
    real(dp) :: v, r
    character :: c
    v = power(s, p, ierr)
    do while (ierr == 0)
      c = peek(s, p)
      if (c /= '*' .and. c /= '/') exit
      p = p + 1
      r = power(s, p, ierr)
      if (c == '*') then
        v = v * r
      else if (r == 0.0_dp) then
        ierr = 4
      else
        v = v / r
      end if
    end do
  end function term

  recursive function power(s, p, ierr) result(v)   ! right associative
    character(len=*), intent(in) :: s
    integer, intent(inout) :: p, ierr
    real(dp) :: v
    v = unary(s, p, ierr)
    if (ierr == 0 .and. peek(s, p) == '^') then
      p = p + 1
      v = v ** power(s, p, ierr)
    end if
  end function power

  recursive function unary(s, p, ierr) result(v)
    character(len=*), intent(in) :: s
    integer, intent(inout) :: p, ierr
    real(dp) :: v
    if (peek(s, p) == '-') then
      p = p + 1
      v = -unary(s, p, ierr)
    else
      v = primary(s, p, ierr)
    end if
  end function unary

  recursive function primary(s, p, ierr) result(v)
    character(len=*), intent(in) :: s
    integer, intent(inout) :: p, ierr
    real(dp) :: v, a(2)
    integer :: q, k, nargs, ios
    character :: c
    character(len=8) :: name
    v = 0.0_dp
    c = peek(s, p)
    select case (c)
    case ('(')
      p = p + 1
      v = expr(s, p, ierr)
      if (ierr == 0) then
        if (peek(s, p) /= ')') then
          ierr = 2
        else
          p = p + 1
        end if
      end if
    case ('0':'9', '.')
      q = p + verify(s(p:), '0123456789.') - 1
      if (q < p) q = len(s) + 1
      if (q <= len(s)) then
        if (scan(s(q:q), 'eEdD') == 1) then
          q = q + 1
          if (q <= len(s)) then
            if (scan(s(q:q), '+-') == 1) q = q + 1
          end if
          q = q + verify(s(q:) // ' ', '0123456789') - 1
        end if
      end if
      read (s(p:q-1), *, iostat=ios) v
      if (ios /= 0) ierr = 5
      p = q
    case ('a':'z')
      q = p + verify(s(p:) // ' ', 'abcdefghijklmnopqrstuvwxyz0123456789') - 1
      name = s(p:q-1)
      p = q
      if (peek(s, p) == '(') then
        p = p + 1
        nargs = 0
        do
          nargs = nargs + 1
          if (nargs > 2) then
            ierr = 6
            return
          end if
          a(nargs) = expr(s, p, ierr)
          if (ierr /= 0) return
          if (peek(s, p) /= ',') exit
          p = p + 1
        end do
        if (peek(s, p) /= ')') then
          ierr = 2
          return
        end if
        p = p + 1
        if (nargs /= merge(2, 1, index('max min hyp', trim(name)) > 0)) then
          ierr = 6
          return
        end if
        select case (trim(name))
        case ('sqrt'); v = sqrt(a(1))
        case ('abs');  v = abs(a(1))
        case ('exp');  v = exp(a(1))
        case ('ln');   v = log(a(1))
        case ('max');  v = max(a(1), a(2))
        case ('min');  v = min(a(1), a(2))
        case ('hyp');  v = sqrt(a(1)**2 + a(2)**2)
        case default;  ierr = 7
        end select
      else
        ierr = 3
        do k = 1, nvars
          if (vname(k) == name) then
            v = vval(k)
            ierr = 0
          end if
        end do
      end if
    case default
      ierr = 8
    end select
  end function primary
end module calc

program exprcalc
  use calc
  implicit none
  character(len=32) :: cases(22)
  data cases / &
       '1 + 2 * 3', '(1 + 2) * 3', '2 ^ 3 ^ 2', '-2 ^ 2', '10 / 4 - 1.5', &
       '1.5e2 + 2.5E-1', '3.0d0 * x', 'hyp(3, 4)', 'max(x, y) - min(x, y)', &
       'sqrt(abs(-16)) + ln(exp(2))', 'r * r * 3.14159', '((((7))))', &
       '1 / (x - 2)', '2 * (3 + 4', 'foo(1)', 'zz + 1', '3 + * 4', &
       'max(1)', '1 2', '', '  42  ', '-(-(-1))' /
  character(len=24) :: msgs(0:8)
  data msgs / 'ok', &
       'trailing input', 'missing )', 'unknown variable', 'division by zero', &
       'bad number', 'wrong argument count', 'unknown function', 'unexpected symbol' /
  real(dp) :: v
  integer :: k, ierr, nerr

  call set_var('x', 2.0_dp)
  call set_var('y', 7.5_dp)
  call set_var('r', 0.5_dp)
  nerr = 0
  do k = 1, size(cases)
    call evaluate(trim(cases(k)), v, ierr)
    if (ierr == 0) then
      write (*, '(i2,1x,a,t32,"= ",g14.7)') k, trim(cases(k)), v
    else
      nerr = nerr + 1
      write (*, '(i2,1x,a,t32,"error ",i0,": ",a)') k, trim(cases(k)), ierr, trim(msgs(ierr))
    end if
  end do
  write (*, '(a,i0,a,i0)') 'errors: ', nerr, ' of ', size(cases)
  call set_var('x', 10.0_dp)
  call evaluate('x * x - y', v, ierr)
  write (*, '(a,f8.3,i3)') 'after x=10: ', v, ierr
  call evaluate('1 / (x - 2)', v, ierr)
  write (*, '(a,f8.3,i3)') 'now defined: ', v, ierr
end program exprcalc
