! A STRUCTURE may take the name of the main program, subroutine, function
! (with or without RESULT) or module it is declared in (its name stands in
! slashes, apart from the unit's): a function's result keeps the name, and
! a module so named can be used, its structure reached through the USE.
module m
  structure /m/
    integer i
    real x
  end structure
  record /m/ g
contains
  integer function twice(a)
    record /m/ a
    twice = 2 * a.i
  end function twice
end module m

module outer
  use m
  record /m/ o
end module outer

subroutine s(k)
  integer, intent(in) :: k
  structure /s/
    integer i
    real x
  end structure
  record /s/ r
  r.i = 2 * k
  r.x = 0.5 * k
  print '(i3,f5.1)', r.i, r.x
end subroutine s

real function f(n)
  integer, intent(in) :: n
  structure /f/
    integer k
    real w
  end structure
  record /f/ v, u(2)
  v.k = n
  v.w = 0.5
  u(2).w = 4.0
  f = v.k * v.w + u(2).w
end function f

integer function h(n) result(r)
  integer, intent(in) :: n
  structure /h/
    integer k
  end structure
  record /h/ v
  v.k = n
  r = v.k + 1
end function h

program q
  use m
  use m, only: twice
  structure /q/
    integer i
    structure /inner/ part
      character(len=4) tag
    end structure
  end structure
  record /q/ r
  record /m/ t
  real f
  integer h
  call s(3)
  r.i = 5
  r.part.tag = 'abcd'
  print '(i3,1x,a)', r.i, r.part.tag
  g.i = 3
  g.x = 1.5
  t.i = 7
  print '(i3,f5.1,i4)', g.i, g.x, twice(t)
  call inner_use
  print '(f6.2,i4)', f(4), h(4)
contains
  subroutine inner_use
    use outer
    o.i = 11
    print '(2i4)', twice(o), g.i
  end subroutine inner_use
end program q
