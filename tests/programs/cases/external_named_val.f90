! External procedures named as intrinsics (VAL, LOC, NBLANK, SIN, CARG,
! RANDOM_SEED): EXTERNAL, typed either way round, or an interface body
! makes them the user's.
program external_named_val
  real, external :: val
  real loc
  external loc
  external nblank
  integer nblank
  real, external :: sin
  external random_seed
  interface
    real function carg(x)
      real x
    end function
  end interface
  print '(f10.4)', val(2.0)
  print '(f10.4)', loc(1.0) + val(loc(0.5))
  print '(i0)', nblank(7)
  print '(f10.4)', sin(0.5), carg(0.25)
  call apply(val)
  call apply(sin)
  call random_seed(5)
  call inner
  call intrinsic_sine
contains
  subroutine inner
    print '(f10.4)', val(-1.0), loc(-1.0)
  end subroutine
end program

subroutine apply(f)
  real, external :: f
  print '(f10.4)', f(4.0)
end subroutine

! Without EXTERNAL the intrinsic SIN is meant.
subroutine intrinsic_sine
  print '(f10.4)', sin(0.5)
end subroutine

subroutine random_seed(n)
  integer n
  print '(a, 1x, i0)', 'random_seed', n
end subroutine

real function val(x)
  real x
  val = x * 3
end function

real function loc(x)
  real x
  loc = x + 0.5
end function

integer function nblank(n)
  integer n
  nblank = n * 100
end function

real function sin(x)
  real x
  sin = x * 10
end function

real function carg(x)
  real x
  carg = x * 4
end function
