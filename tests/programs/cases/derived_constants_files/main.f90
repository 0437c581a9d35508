! The constants read back from the module information file.
program show
  use palette
  type(colour) :: c = red
  type(swatch) :: s
  s = sample
  print '(a, 3i4, 2f5.1)', red%name, red%rgb, red%tint
  print '(a, 3i4, 2f5.1)', c
  print '(a, 3i4, 2f5.1, l2, l2)', s%main, s%glossy, associated(s%weight)
  print '(i4)', sample%main%rgb(2) + red%rgb(1)
end program
