program ifc
  if (l) r(2)%x = 1
  if (l) r%s(2)%x = 1
  if (l) r(i).x = 1; if (l) r(2).x = 1
  if (l) p(1)%q => t
  if (l) r(1)%c(1:2) = 'ab'
  where (m) r(1)%x = 0
end program ifc
