program fop
  if (r(1).x.eq.1) y = s.x.and..not.l
  y = s.p.q.r
end program fop
