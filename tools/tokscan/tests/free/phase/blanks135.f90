                                                                                                                                       x
