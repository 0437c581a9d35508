program labels
  use fmtlab
  use label_generics
  implicit none
  character(len=20) :: o
  character(len=5), external :: ext_lab
  write (*, '(3a)') '[', bracket(short_lab, 41.6), ']'
  write (*, '(3a)') '[', bracket(long_lab, -0.00125), ']'
  write (*, '(3a)') '[', bracket(ext_lab, 7.0), ']'
  write (*, '(a,3i3)') 'lengths', lab_len(short_lab), lab_len(long_lab), lab_len(ext_lab)
  call relay(long_lab, 12345.0, o)
  write (*, '(3a)') '[', o, ']'
  call show(fr, 2.5)
  call show(fi, 42)
  call maybe(1.0, fr)
  call maybe(1.0)
  call via_interface(fr, -3.25)
  call sized(fr, 7, 0.5)
  call sized(short_lab, 3, 9.0)
end program labels
character(len=5) function ext_lab(x)
  real, intent(in) :: x
  ext_lab = repeat('*', min(5, nint(x)))
end function ext_lab
