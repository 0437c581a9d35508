program p
  character(len=8) f, c
  character(len=12) d
  character(len=3) e
  external f
  c = f(1.0)
  print *, '[', c, ']'
  c = f(-2.0)
  print *, '[', c, ']'
  d = f(3.0)
  print *, '[', d, ']'
  e = f(4.0)
  print *, '[', e, ']'
  if (f(5.0) == 'positive') print *, 'equal'
end
function f(x)
  character(len=8) f
  real x
  if (x > 0) then
    f = 'positive'
  else
    f = 'other'
  end if
end
