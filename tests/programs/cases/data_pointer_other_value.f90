! A DATA value other than NULL() cannot associate a pointer: 8651, and the
! pointer stays disassociated; NULL() beside it is taken.
program data_pointer_other_value
  integer, pointer :: ip, jp(:), kp
  data ip, jp, kp / 3, 5, null() /
  print *, associated(ip), associated(jp), associated(kp)
end program data_pointer_other_value
