! DLLEXPORT of ENTRY names: a subroutine's entry, a function's entry and a
! unit exported with its entry; the other names stay unexported.
subroutine accum(x, n)
  dllexport accum, reseta
  real(8) :: x, tot = 0
  integer :: n
  tot = tot + x * n
  print '(a,f8.2)', 'total', tot
  return
  entry reseta
  tot = 0
  print '(a)', 'reset'
end subroutine

real(8) function area(r)
  dllexport perim
  real(8) :: r, perim, s
  area = 3 * r * r
  return
  entry perim(s)
  perim = 6 * s
end function

subroutine quiet(k)
  dllexport loud
  integer :: k
  k = k + 1
  return
  entry loud(k)
  k = k + 100
end subroutine

program p
  real(8) :: area, perim
  integer :: k
  call accum(2.5d0, 2)
  call reseta
  call accum(1.0d0, 3)
  print '(2f8.2)', area(2.0d0), perim(2.0d0)
  k = 1
  call quiet(k)
  call loud(k)
  print '(i0)', k
end program
