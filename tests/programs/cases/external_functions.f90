! Functions declared EXTERNAL (typed before, after or by the attribute),
! an explicit interface with argument keywords, and a host referencing an
! internal function defined after the reference.
program externals
  external twice
  integer twice
  integer triple
  external triple
  real, external :: half
  double precision, external :: dsq
  external scaled
  interface
    integer function mix(n, m)
      integer n, m
    end function mix
  end interface
  integer k
  k = twice(4) + triple(2)
  print *, k
  print *, half(3.0), scaled(2.0)
  print *, dsq(1.5d0)
  print *, mix(3, 4), mix(m=2, n=5)
  print *, later(k)
contains
  integer function later(n)
    integer n
    later = n * 100
  end function later
end program externals

integer function twice(n)
  integer n
  twice = 2 * n
end function twice

integer function triple(n)
  integer n
  triple = 3 * n
end function triple

real function half(x)
  real x
  half = x / 2.0
end function half

real function scaled(x)
  real x
  scaled = x * 10.0
end function scaled

double precision function dsq(x)
  double precision x
  dsq = x * x
end function dsq

integer function mix(n, m)
  integer n, m
  mix = n * 10 + m
end function mix
